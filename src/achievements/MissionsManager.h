#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "achievements/Mission.h"
#include "achievements/MissionData.h"
#include "achievements/MissionType.h"

// Owner of the achievements. The tables are built once, on first use, and never change: the row keys are
// saved in the progress record, so they are fixed.
class MissionsManager {
public:
    // Every level of every kind: kinds in order, rows of a kind consecutive and in rising target order.
    static const std::vector<Mission>& Achievements();
    // One title template per kind, in kind order.
    static const std::vector<MissionData>& MissionsData();
    // Key of the first level of a kind, as a fresh record holds it; "" for a value outside the enumeration.
    static std::string FirstMissionId(MissionType type);
    // The row with this key, or nullptr.
    static const Mission* FindMission(std::string_view id);
};
