#pragma once

#include <optional>
#include <string_view>

// What a mercenary is good at. BonusSkillActivation has a description but is never rolled. Stored by member name.
enum class MercenaryPerk {
    ExtraLives = 0,
    BonusGold = 1,
    BonusPrestige = 2,
    BonusGems = 3,
    RecruitmentQuestSpeed = 4,
    BonusWeaponFragments = 5,
    BonusSkillActivation = 6,
};

// The member name; empty for a value outside the enumeration.
std::string_view MercenaryPerkName(MercenaryPerk perk);
std::optional<MercenaryPerk> MercenaryPerkFromName(std::string_view name);
