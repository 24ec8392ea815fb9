/*
 * Converts achievement kinds to their names and back through one table, in which a name's position
 * is its kind's number. Parsing tries each name in turn and answers nullopt when none matches.
 */
#include "achievements/MissionType.h"

#include <array>

namespace {

// Keep the order of the enumeration: BeatZone is 5, so its name is the sixth.
constexpr std::array<const char*, MissionTypeCount> Names{
    "EarnCoins",          "LevelUpHeroes",
    "BuyHeroUpgrades",    "ReachDPS",
    "ClickCount",         "BeatZone",
    "PrestigeCount",      "DestroyBlocks",
    "DestroyBossBlocks",  "AncientsCount",
    "PrestigeUpgrades",   "TimeSpent",
    "MercenaryLevel",     "CompleteMercenaryQuests",
    "BuryMercenaries",    "ReviveMercenaries",
    "RecruitMercenaries",
};

} // namespace

const char* MissionTypeName(MissionType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= MissionTypeCount) {
        return "";
    }
    return Names[static_cast<std::size_t>(i)];
}

std::optional<MissionType> ParseMissionType(std::string_view name) {
    for (int i = 0; i < MissionTypeCount; ++i) {
        if (name == Names[static_cast<std::size_t>(i)]) {
            return static_cast<MissionType>(i);
        }
    }
    return std::nullopt;
}
