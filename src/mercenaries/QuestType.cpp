/*
 * Converts quest reward types to their stored member names and back through one table, where an
 * entry's position is the enumerator's value.
 */
#include "mercenaries/QuestType.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 6> Names = {"NewMercenary",    "Gold",           "PrestigePoints", "Gems",
                                                   "WeaponFragments", "SkillActivation"};

} // namespace

std::string_view QuestTypeName(QuestType type) {
    const auto i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(Names.size())) {
        return {};
    }
    return Names[static_cast<std::size_t>(i)];
}

// An empty or unknown name gives nullopt, so a cleared reward type matches no quest type.
std::optional<QuestType> QuestTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<QuestType>(i);
        }
    }
    return std::nullopt;
}
