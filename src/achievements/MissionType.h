#pragma once

#include <optional>
#include <string_view>

// The achievement kinds. Records store them by member name, so the names are fixed.
enum class MissionType {
    EarnCoins = 0,
    LevelUpHeroes = 1,
    BuyHeroUpgrades = 2,
    ReachDPS = 3,
    ClickCount = 4,
    BeatZone = 5,
    PrestigeCount = 6,
    DestroyBlocks = 7,
    DestroyBossBlocks = 8,
    AncientsCount = 9,
    PrestigeUpgrades = 10,
    TimeSpent = 11,
    MercenaryLevel = 12,
    CompleteMercenaryQuests = 13,
    BuryMercenaries = 14,
    ReviveMercenaries = 15,
    RecruitMercenaries = 16,
};

inline constexpr int MissionTypeCount = 17;

// The member name, or "" for a value outside the enumeration.
const char* MissionTypeName(MissionType type);
// Exact, case-sensitive match of a member name.
std::optional<MissionType> ParseMissionType(std::string_view name);
