/*
 * Checks how missions complete, pay out and word their titles, using the progress record of the
 * fixture's world. The tests set counters directly or through IncrementMission and SubmitMission,
 * call Collect, and then read the gems and the mission's record. The expected ids, targets and gem
 * amounts are literals tied to the mission table, so a change to that table must be matched here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "achievements/MissionsManager.h"
#include "hud/UI.h"
#include "progress/Progress.h"
#include "progress/ProgressAchievement.h"
#include "support/GameWorldFixture.h"

namespace {

class MissionCollectionTest : public GameWorldFixture {
protected:
    // Achievements is indexed by the number of the mission type. The reference lets tests edit the
    // stored record in place.
    ProgressAchievement& RecordOf(MissionType type) { return Progress::game().Achievements[static_cast<int>(type)]; }
    ProgressGame& G() { return Progress::game(); }
};

TEST_F(MissionCollectionTest, CompletionFollowsTheCounterOfTheKind) {
    struct Case {
        const char* Name;
        MissionType Type;
        std::int32_t Level;
        std::int32_t Value;
        double Big;
        bool Complete;
    };
    const Case cases[] = {
        {"fresh BeatZone below 20", MissionType::BeatZone, 1, 19, 0, false},
        {"BeatZone on level 20", MissionType::BeatZone, 1, 20, 0, true},
        {"1000 taps", MissionType::ClickCount, 1, 1000, 0, true},
        // The integer counter can never reach 1e10.
        {"ClickCount level 13", MissionType::ClickCount, 13, std::numeric_limits<std::int32_t>::max(), 0, false},
        {"EarnCoins reads the big counter", MissionType::EarnCoins, 1, 1'000'000, 9999, false},
        {"EarnCoins at its target", MissionType::EarnCoins, 1, 0, 10000, true},
        {"ReachDPS ignores Value", MissionType::ReachDPS, 1, 5000, 0, false},
        {"a level past the table stands on the last row", MissionType::AncientsCount, 99, 15, 0, true},
        {"a damaged level below 1 stands on the first row", MissionType::AncientsCount, -4, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& r = RecordOf(c.Type);
        r.Level = c.Level;
        r.Value = c.Value;
        r.BigNumberValue = c.Big;
        EXPECT_EQ(MissionsManager::IsComplete(c.Type), c.Complete);
        // This matches the single case only while every other mission is incomplete, which is why
        // the record is reset at the end of each pass.
        EXPECT_EQ(MissionsManager::AnyAchievementCollectable(), c.Complete);
        r = ProgressAchievement{r.Type, 1, MissionsManager::FirstMissionId(c.Type), 0, 0, false};
    }
}

TEST_F(MissionCollectionTest, CollectingPaysAndMovesOnWithTheCounterKept) {
    for (int i = 0; i < 1000; ++i) {
        MissionsManager::IncrementMission(MissionType::ClickCount, 1);
    }
    ASSERT_TRUE(MissionsManager::AnyAchievementCollectable());
    EXPECT_TRUE(MissionsManager::Collect(MissionType::ClickCount));
    const auto& r = RecordOf(MissionType::ClickCount);
    EXPECT_EQ(G().PremiumMoneyValue(), 5.0);
    EXPECT_EQ(G().PremiumMoneyEarned, 5);
    EXPECT_EQ(r.ID, "4002");
    EXPECT_EQ(r.Level, 2);
    // The counter is not reduced by the 1000 just collected. It counts on towards the next target,
    // which it does not reach yet.
    EXPECT_EQ(r.Value, 1000);
    EXPECT_FALSE(MissionsManager::AnyAchievementCollectable());
    // Not complete: nothing happens.
    EXPECT_FALSE(MissionsManager::Collect(MissionType::ClickCount));
    EXPECT_EQ(G().PremiumMoneyValue(), 5.0);
}

TEST_F(MissionCollectionTest, ACounterPastSeveralTargetsCollectsThemOneByOne) {
    MissionsManager::SubmitMission(MissionType::MercenaryLevel, 5);
    // The lower value submitted second must not replace the 5; otherwise the target of 5 could not
    // be collected below.
    MissionsManager::SubmitMission(MissionType::MercenaryLevel, 2);
    int collected = 0;
    // Each call collects one row and returns false once the counter falls short of the next
    // target. Three rows at 5 gems give the 15 checked below.
    while (MissionsManager::Collect(MissionType::MercenaryLevel)) {
        ++collected;
    }
    // Targets 2, 3 and 5.
    EXPECT_EQ(collected, 3);
    EXPECT_EQ(RecordOf(MissionType::MercenaryLevel).ID, "12003");
    EXPECT_EQ(G().PremiumMoneyValue(), 15.0);
}

TEST_F(MissionCollectionTest, MilestonesPayTwentyFive) {
    auto& r = RecordOf(MissionType::BeatZone);
    // Puts the record straight onto a milestone row, with Level and ID set together and a counter
    // high enough to collect. It pays 25 where the ordinary rows in these tests pay 5.
    r.Level = 26;
    r.ID = "5027";
    r.Value = 10000;
    EXPECT_TRUE(MissionsManager::Collect(MissionType::BeatZone));
    EXPECT_EQ(G().PremiumMoneyValue(), 25.0);
    EXPECT_EQ(r.ID, "5028");
}

TEST_F(MissionCollectionTest, TheLastRowIsCollectedOnceAndStaysAtMaximum) {
    auto& r = RecordOf(MissionType::AncientsCount);
    r.Level = 7;
    r.ID = "9007";
    r.Value = 15;
    // IsMax is already true before collecting: it tells that the record stands on the last row,
    // not that the reward was taken. Collected tells that.
    EXPECT_TRUE(MissionsManager::IsMax(r, MissionType::AncientsCount));
    EXPECT_TRUE(MissionsManager::Collect(MissionType::AncientsCount));
    EXPECT_TRUE(r.Collected);
    EXPECT_EQ(r.Level, 7);
    EXPECT_EQ(r.ID, "9007");
    EXPECT_EQ(MissionsManager::CurrentRow(r, MissionType::AncientsCount)->Value, 15);
    // Further progress must not make the last row collectable again; the balance of 5 shows that
    // it paid once.
    MissionsManager::IncrementMission(MissionType::AncientsCount, 100);
    EXPECT_FALSE(MissionsManager::IsComplete(MissionType::AncientsCount));
    EXPECT_FALSE(MissionsManager::Collect(MissionType::AncientsCount));
    EXPECT_EQ(G().PremiumMoneyValue(), 5.0);
}

TEST_F(MissionCollectionTest, TheGemsEarnedCounterSaturates) {
    // Two below the limit, so the reward would overflow the counter if it were simply added.
    G().PremiumMoneyEarned = std::numeric_limits<std::int32_t>::max() - 2;
    RecordOf(MissionType::PrestigeCount).Value = 1;
    EXPECT_TRUE(MissionsManager::Collect(MissionType::PrestigeCount));
    EXPECT_EQ(G().PremiumMoneyEarned, std::numeric_limits<std::int32_t>::max());
}

TEST_F(MissionCollectionTest, TitlesWriteTheirTargets) {
    struct Case {
        const char* Id;
        const char* Title;
    };
    // The cases cover plain and shortened numbers as well as time: minutes up to 30, then a
    // singular hour, then plural hours.
    const Case cases[] = {
        {"5002", "Beat level 20"},
        {"4001", "Tap 1000 times"},
        {"0000", "Earn 10.00K coins"},
        {"3001", "Reach 1000 DPS"},
        {"4013", "Tap 10.00B times"},
        {"11000", "Spend 5 Minutes In Game"},
        {"11002", "Spend 30 Minutes In Game"},
        {"11003", "Spend 1 Hour In Game"},
        {"11004", "Spend 2 Hours In Game"},
        {"11010", "Spend 100 Hours In Game"},
        {"11014", "Spend 100000 Hours In Game"},
        {"16012", "Recruit 5000 mercenaries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        const Mission* row = MissionsManager::FindMission(c.Id);
        // Stops the test on an unknown id, before the row is dereferenced.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(MissionsManager::Title(*row), c.Title);
    }
}

TEST_F(MissionCollectionTest, BigNumbersAreIntegersUpTo1001) {
    EXPECT_EQ(MissionsManager::FormatBigNumber(1000.5), "1000");
    EXPECT_EQ(MissionsManager::FormatBigNumber(1001), "1001");
    // Just above 1001 the text comes from the UI's number format. The expectation calls that
    // formatter because the result depends on the current notation.
    EXPECT_EQ(MissionsManager::FormatBigNumber(1001.5), UI::FormatNumber(1001.5, UI::CurrentNotation()));
    // A huge negative number lies below 1001 too, yet it must take the UI format instead of the
    // integer one.
    EXPECT_EQ(MissionsManager::FormatBigNumber(-1e300), UI::FormatNumber(-1e300, UI::CurrentNotation()));
}

} // namespace
