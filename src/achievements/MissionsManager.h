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
    // The saved record of a kind: the first in the list whose key is one of that kind's rows. Counting, the
    // completion test, collection and the panel all find records this one way.
    static ProgressAchievement* FindRecord(MissionType type);

    // The rows of a kind, in level order.
    static std::size_t RowCount(MissionType type);
    // Row `level` of a kind (from 1). A level at or beyond the count is the last row; a damaged level below 1
    // reads as the first. nullptr for a value outside the enumeration.
    static const Mission* RowAt(MissionType type, std::int32_t level);
    // The current row of a record, and whether the record stands on its kind's last row.
    static const Mission* CurrentRow(const ProgressAchievement& record, MissionType type);
    static bool IsMax(const ProgressAchievement& record, MissionType type);
    // The counter that a kind's targets compare with: BigNumberValue for the two big-number kinds, Value for the
    // others.
    static double Counter(const ProgressAchievement& record, MissionType type);
    static bool UsesBigNumberCounter(MissionType type);

    // Not collected yet, and the counter reaches the current row's target.
    static bool IsComplete(const ProgressAchievement& record, MissionType type);
    static bool IsComplete(MissionType type);
    // Some kind waits to be collected; the heads-up mark and the achievements gate ask this.
    static bool AnyAchievementCollectable();
    // Pays the current row's gems and moves the kind to its next row, or marks its last row collected. Does
    // nothing, and answers false, unless the kind passes the completion test. The counter is left as it is, so
    // a counter already past the next target can be collected again at once.
    static bool Collect(MissionType type);

    // The row's title: its kind's template with {X} replaced by the target.
    static std::string Title(const Mission& row);
    // A big number as titles and progress texts write it: a plain integer up to 1001, the player's notation
    // above.
    static std::string FormatBigNumber(double value);
    // "5 Minutes", "1 Hour", "10 Hours": how TimeSpent targets read in titles.
    static std::string TimeSpentTitleValue(std::int32_t seconds);
};
