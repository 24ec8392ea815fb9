/*
 * Answers two lookups, kind number to name and kind name to first row key, with an empty string
 * for a number out of range or an unknown name.
 */
#include "progress/AchievementCatalog.h"

#include "achievements/MissionType.h"
#include "achievements/MissionsManager.h"

std::string AchievementCatalog::KindName(int kind) {
    if (kind < 0 || kind >= KindCount) {
        return {};
    }
    return MissionTypeName(static_cast<MissionType>(kind));
}

std::string AchievementCatalog::FirstId(std::string_view kindName) {
    if (std::optional<MissionType> type = ParseMissionType(kindName)) {
        return MissionsManager::FirstMissionId(*type);
    }
    return {};
}
