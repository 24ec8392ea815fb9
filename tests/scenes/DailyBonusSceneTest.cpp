/*
 * Plays the daily bonus in the loaded level scene, from its button on the main screen to the
 * reward in the record. A claim is held until the date header of an HTTP answer has been compared
 * with the device clock, so a test presses a cell and then supplies that answer. Open comes before
 * Claim, because it sets the clock, loads the scene and uses up the check made at start-up. Record
 * values that a case needs are set before Open.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "rewards/UIPanelDailyBonus.h"
#include "support/LevelSceneFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

class DailyBonusSceneTest : public LevelSceneFixture {
protected:
    // A date header is in UTC, so the local offset is taken off the device's local time.
    DateTime DeviceUtc() { return GetClock().Now() - GetClock().LocalOffset(); }
    // Answers with the device's own time plus skew: zero confirms the clock, and minus one hour
    // makes the device look an hour ahead. The frames afterwards let the scene act on the answer.
    void AnswerClock(TimeSpan skew = TimeSpan::Zero()) {
        Http().RespondAll(200, "ok", {{"date", (DeviceUtc() + skew).ToHttpDate()}});
        RunFrames(2);
    }
    // Ends in a slash so that a child's name can follow directly, as in Cell(1) + "ButtonGet".
    static std::string Cell(int day) { return "UIPanelDailyBonus/Body/Cells/DailyBonusItem_" + std::to_string(day) + "/"; }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Open(DateTime now) {
        GetClock().SetNow(now);
        // The level from which the button is offered to a player without a prestige.
        Record().SetLevelValue(36);
        LoadLevel();
        // The start-up offline check has its answer, so each claim below asks anew.
        AnswerClock();
        ASSERT_TRUE(Shown("HUD/ButtonDailyBonus"));
        ASSERT_TRUE(Press("HUD/ButtonDailyBonus"));
        ASSERT_TRUE(Shown("UIPanelDailyBonus"));
    }
    void Claim(int day) {
        // A minute on, the last answer of the clock check no longer serves.
        ASSERT_TRUE(Press(Cell(day) + "ButtonGet"));
        // The button goes before the answer arrives, so the same day cannot be pressed twice
        // during the check.
        EXPECT_FALSE(Shown(Cell(day) + "ButtonGet"));
        AnswerClock();
    }
};

TEST_F(DailyBonusSceneTest, TheFirstClaimPaysAndTheNextComesAtMidnight) {
    Open(DateTime(2026, 12, 23, 23, 58, 0));
    EXPECT_TRUE(Shown(Cell(1) + "ButtonGet"));
    EXPECT_FALSE(Shown(Cell(2) + "ButtonGet"));
    EXPECT_FALSE(Shown("UIPanelDailyBonus/Body/TextTime"));
    // Ninety seconds after the opening, so the answer given in Open is too old and the claim has
    // to ask again.
    GetClock().SetNow(DateTime(2026, 12, 23, 23, 59, 30));
    Claim(1);
    EXPECT_EQ(Record().PremiumMoneyValue(), 25.0);
    EXPECT_EQ(Record().DailyBonusDay, 1);
    EXPECT_TRUE(Shown(Cell(1) + "ObjClaimed"));
    EXPECT_FALSE(Shown(Cell(1) + "ButtonGet"));
    EXPECT_FALSE(Shown("HUD/ButtonDailyBonus"));
    EXPECT_TRUE(Shown("UIPanelDailyBonus/Body/TextTime"));
    // The frames run after the claim take a little off the 30 seconds left until midnight, so 29
    // whole seconds show.
    EXPECT_EQ(TextOf("UIPanelDailyBonus/Body/TextTime"), "New reward in 00:00:29");
    // From 23:59:30 this passes midnight by about a second, which opens day 2.
    RunSeconds(31.0);
    EXPECT_FALSE(Shown("UIPanelDailyBonus/Body/TextTime"));
    EXPECT_TRUE(Shown(Cell(2) + "ButtonGet"));
    RunSeconds(60.0);
    Claim(2);
    EXPECT_EQ(Record().WeaponFragments, 200);
    EXPECT_EQ(Record().DailyBonusDay, 2);
}

TEST_F(DailyBonusSceneTest, AMovedOrUncheckedClockClaimsNothing) {
    struct Case {
        const char* Name;
        bool Reachable;
        TimeSpan Skew;
        const char* Message;
    };
    const Case cases[] = {
        {"clock an hour ahead", true, TimeSpan(-1, 0, 0), "The device clock looks moved. Set it right to claim."},
        {"no network", false, {}, "Could not check the time. Connect to the internet to claim."},
    };
    Open(DateTime(2026, 12, 23, 12, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Outlasts the previous answer, so each case makes a check of its own.
        RunSeconds(61.0);
        GetReachability().Set(c.Reachable);
        ASSERT_TRUE(Press(Cell(1) + "ButtonGet"));
        AnswerClock(c.Skew);
        EXPECT_EQ(Record().PremiumMoneyValue(), 0.0);
        EXPECT_EQ(Record().DailyBonusDay, 0);
        EXPECT_EQ(TextOf("UIPanelDailyBonus/Body/TextClockCheck"), c.Message);
        // The claim may be tried again.
        EXPECT_TRUE(Shown(Cell(1) + "ButtonGet"));
    }
}

TEST_F(DailyBonusSceneTest, ALastClaimOnThisDayOfAnEarlierYearIsNotToday) {
    // The same day and month as the clock below, a year earlier: comparing without the year would
    // take it for today's claim.
    Record().TimeDailyBonusClaimed = DateTime(2025, 12, 23, 9, 0, 0);
    Record().DailyBonusDay = 5;
    Open(DateTime(2026, 12, 23, 12, 0, 0));
    EXPECT_TRUE(Shown(Cell(6) + "ButtonGet"));
    EXPECT_TRUE(Shown(Cell(5) + "ObjClaimed"));
    EXPECT_FALSE(Shown(Cell(6) + "ObjClaimed"));
}

TEST_F(DailyBonusSceneTest, TheDay28ClaimStartsANewCycle) {
    Record().DailyBonusDay = 27;
    Open(DateTime(2026, 12, 23, 12, 0, 0));
    RunSeconds(61.0);
    Claim(28);
    EXPECT_EQ(Record().PremiumMoneyValue(), 5000.0);
    // The counter goes back to 0 instead of 28, so no cell of the finished cycle stays marked.
    EXPECT_EQ(Record().DailyBonusDay, 0);
    EXPECT_FALSE(Shown(Cell(28) + "ObjClaimed"));
    // The new cycle's first day still has to wait for the next date.
    EXPECT_FALSE(Shown(Cell(1) + "ButtonGet"));
}

TEST_F(DailyBonusSceneTest, BeforeTheFirstEvacuationTheButtonWaitsForLevel36) {
    Record().SetLevelValue(35);
    StopAutomaticTaps();
    LoadLevel();
    RunSeconds(10.5);
    EXPECT_FALSE(Shown("HUD/ButtonDailyBonus"));
    Record().SetLevelValue(36);
    // A new level does not show the button at once; the check comes round within these ten
    // seconds.
    RunSeconds(10.0);
    EXPECT_TRUE(Shown("HUD/ButtonDailyBonus"));
}

} // namespace
