/*
 * Converts perks to their stored member names and back through one table, where an entry's
 * position is the enumerator's value.
 */
#include "mercenaries/MercenaryPerk.h"

#include <array>

namespace {

// Reordering these entries without the enumeration would make stored names load as other perks.
constexpr std::array<std::string_view, 7> Names = {
    "ExtraLives",           "BonusGold",           "BonusPrestige", "BonusGems", "RecruitmentQuestSpeed",
    "BonusWeaponFragments", "BonusSkillActivation"};

} // namespace

std::string_view MercenaryPerkName(MercenaryPerk perk) {
    const auto i = static_cast<int>(perk);
    if (i < 0 || i >= static_cast<int>(Names.size())) {
        return {};
    }
    return Names[static_cast<std::size_t>(i)];
}

std::optional<MercenaryPerk> MercenaryPerkFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<MercenaryPerk>(i);
        }
    }
    return std::nullopt;
}
