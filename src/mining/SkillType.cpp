/*
 * Converts skill types to their names and back through one table, where a name's index is the
 * numeric value of its type.
 */
#include "mining/SkillType.h"

#include <array>

namespace {

// The order must match the values in SkillType: ClickDamage is 3, so its name stands at index 3. A
// misplaced name would break both directions.
constexpr std::array<std::string_view, 13> Names = {"DamageX2",
                                                    "DPS",
                                                    "Gold",
                                                    "ClickDamage",
                                                    "Skill",
                                                    "CritChanceClick",
                                                    "CritMultiplierClick",
                                                    "ActiveAutoClick",
                                                    "ActiveBonusDPS",
                                                    "ActiveBonusGold",
                                                    "ActiveBonusTapCritChance",
                                                    "ActiveBonusTapDamage",
                                                    "ActiveMinusBlockHP"};

} // namespace

std::string_view SkillTypeName(SkillType type) {
    const auto i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(Names.size())) {
        return {};
    }
    return Names[static_cast<std::size_t>(i)];
}

// The match is exact, including case, and an unknown name gives nullopt instead of a default type.
std::optional<SkillType> SkillTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<SkillType>(i);
        }
    }
    return std::nullopt;
}
