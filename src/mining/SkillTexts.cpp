/*
 * Looks up a skill's text under a key built from its type name, and uses the English text from
 * SkillsManager when the lookup finds nothing.
 */
#include "mining/SkillTexts.h"

#include <string_view>

#include "engine/text/Format.h"
#include "localization/LocalizationManager.h"
#include "mining/SkillsManager.h"

namespace {

std::string Key(SkillType type, std::string_view part) {
    return "skill." + std::string(SkillTypeName(type)) + "." + std::string(part);
}

std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    // The search resumes after the inserted text, so a value that itself contains the placeholder
    // cannot make the loop run forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

std::string SkillTexts::Name(SkillType type) {
    if (auto text = LocalizationManager::Lookup(Key(type, "name"))) {
        return *text;
    }
    return std::string(SkillsManager::SkillName(type));
}

std::string SkillTexts::Description(SkillType type, const std::string& value) {
    if (auto text = LocalizationManager::Lookup(Key(type, "description"))) {
        return engine::Format(*text, value);
    }
    return ReplaceAll(std::string(SkillsManager::SkillDescriptions(type)), "{X}", value);
}
