#pragma once

#include <optional>
#include <string_view>

// What a quest pays. SkillActivation is never offered. Stored by member name.
enum class QuestType {
    NewMercenary = 0,
    Gold = 1,
    PrestigePoints = 2,
    Gems = 3,
    WeaponFragments = 4,
    SkillActivation = 5
};

// The member name; empty for a value outside the enumeration.
std::string_view QuestTypeName(QuestType type);
std::optional<QuestType> QuestTypeFromName(std::string_view name);
