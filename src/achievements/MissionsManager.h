#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "achievements/Mission.h"
#include "achievements/MissionData.h"
#include "achievements/MissionType.h"

struct ProgressAchievement;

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

    // Counting, called by the gameplay events. The integer forms work on a record's Value, the double forms on
    // its BigNumberValue. A kind without a record whose key belongs to it is not counted.
    // Adds n; an integer counter stops at its largest value instead of wrapping round.
    static void IncrementMission(MissionType type, std::int32_t n);
    static void IncrementMission(MissionType type, double n);
    // Raises the counter to v when v is larger.
    static void SubmitMission(MissionType type, std::int32_t v);
    static void SubmitMission(MissionType type, double v);
    // The saved record of a kind: the first in the list whose key is one of that kind's rows.
    static ProgressAchievement* FindRecord(MissionType type);
};
