#pragma once

#include <optional>
#include <string_view>

// What one bought hero-skill slot does. The active types unlock the timed skills of the skills panel.
enum class SkillType {
    DamageX2 = 0,
    DPS = 1,
    Gold = 2,
    ClickDamage = 3,
    Skill = 4,
    CritChanceClick = 5,
    CritMultiplierClick = 6,
    ActiveAutoClick = 7,
    ActiveBonusDPS = 8,
    ActiveBonusGold = 9,
    ActiveBonusTapCritChance = 10,
    ActiveBonusTapDamage = 11,
    ActiveMinusBlockHP = 12
};

// The member name, as pictures and saved texts refer to a type; empty for a value outside the enumeration.
std::string_view SkillTypeName(SkillType type);
std::optional<SkillType> SkillTypeFromName(std::string_view name);
