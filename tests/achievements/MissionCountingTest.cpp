/*
 * Checks how progress toward missions is written into the records of the current game. The tests
 * call MissionsManager and then read the same records directly through Progress::game(). A kind
 * counts in either the integer Value or the double BigNumberValue, so the first test also checks
 * for two kinds that the other field stays at zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "achievements/MissionsManager.h"
#include "progress/Progress.h"
#include "progress/ProgressAchievement.h"
#include "support/GameWorldFixture.h"

namespace {

class MissionCountingTest : public GameWorldFixture {
protected:
    // Indexes by the kind's number, so this holds only while the list has its records in the order
    // of the enum.
    ProgressAchievement& RecordOf(MissionType type) { return Progress::game().Achievements[static_cast<int>(type)]; }
};

TEST_F(MissionCountingTest, IncrementAddsAndSubmitKeepsTheMaximumInTheirOwnCounter) {
    MissionsManager::IncrementMission(MissionType::ClickCount, 1);
    MissionsManager::IncrementMission(MissionType::ClickCount, 999);
    EXPECT_EQ(RecordOf(MissionType::ClickCount).Value, 1000);
    EXPECT_EQ(RecordOf(MissionType::ClickCount).BigNumberValue, 0.0);

    MissionsManager::IncrementMission(MissionType::EarnCoins, 2.5);
    MissionsManager::IncrementMission(MissionType::EarnCoins, 1e300);
    // The exact comparison holds because the counter does the same single addition, 2.5 plus
    // 1e300.
    EXPECT_EQ(RecordOf(MissionType::EarnCoins).BigNumberValue, 2.5 + 1e300);
    EXPECT_EQ(RecordOf(MissionType::EarnCoins).Value, 0);

    MissionsManager::SubmitMission(MissionType::MercenaryLevel, 2);
    // A lower submission after a higher one must leave the 2 in place.
    MissionsManager::SubmitMission(MissionType::MercenaryLevel, 1);
    EXPECT_EQ(RecordOf(MissionType::MercenaryLevel).Value, 2);
    MissionsManager::SubmitMission(MissionType::ReachDPS, 1e12);
    MissionsManager::SubmitMission(MissionType::ReachDPS, 5.0);
    EXPECT_EQ(RecordOf(MissionType::ReachDPS).BigNumberValue, 1e12);

    // Counting goes on past the kind's level and after collection.
    RecordOf(MissionType::BeatZone).Collected = true;
    MissionsManager::SubmitMission(MissionType::BeatZone, 20);
    EXPECT_EQ(RecordOf(MissionType::BeatZone).Value, 20);
}

TEST_F(MissionCountingTest, AnIntegerCounterStopsAtItsLargestValue) {
    // One below the limit: adding 5 would pass 2147483647, so the counter has to stop there
    // instead of wrapping to a negative number.
    RecordOf(MissionType::DestroyBlocks).Value = std::numeric_limits<std::int32_t>::max() - 1;
    MissionsManager::IncrementMission(MissionType::DestroyBlocks, 5);
    EXPECT_EQ(RecordOf(MissionType::DestroyBlocks).Value, std::numeric_limits<std::int32_t>::max());
}

TEST_F(MissionCountingTest, TheRecordIsFoundByItsKeyNotItsPlaceOrName) {
    auto& list = Progress::game().Achievements;
    // Guards the fixed places 2, 4 and 16 used below.
    ASSERT_EQ(list.size(), 17u);
    // A record whose key belongs to no row of its kind is not counted.
    list[4].ID = "9999";
    // Place 4 is the usual ClickCount record; with its key changed, the count has nowhere to go.
    MissionsManager::IncrementMission(MissionType::ClickCount, 3);
    EXPECT_EQ(list[4].Value, 0);
    EXPECT_EQ(MissionsManager::FindRecord(MissionType::ClickCount), nullptr);
    // A record later in the list with a ClickCount key is, whatever its type text says.
    list[16].ID = "4005";
    MissionsManager::IncrementMission(MissionType::ClickCount, 3);
    EXPECT_EQ(list[16].Value, 3);
    // With two matching records, the first one counts.
    list[2].ID = "4001";
    MissionsManager::IncrementMission(MissionType::ClickCount, 1);
    EXPECT_EQ(list[2].Value, 1);
    EXPECT_EQ(list[16].Value, 3);
}

} // namespace
