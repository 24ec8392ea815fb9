/*
 * Checks the offer a returning player gets for time away, driving the real level scene with a
 * scripted clock, saved record and HTTP answers. A test writes the record, loads the level, then
 * answers or fails the clock request, and only then looks at the panel, its texts and the balance.
 * The record has to be filled before the load, because the absence is measured from the last
 * played time saved in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "hud/UI.h"
#include "mining/Game.h"
#include "rewards/OfflineEarningsRules.h"
#include "support/LevelSceneFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

constexpr const char* Root = "OflineEarnings/OfflineEarnigsRoot";

class OfflineEarningsSceneTest : public LevelSceneFixture {
protected:
    // The device clock runs in local time while an HTTP date is in GMT, so the offset comes off:
    // 15:00 at +2 hours gives 13:00.
    DateTime DeviceUtc() { return GetClock().Now() - GetClock().LocalOffset(); }

    // A player with one digger who last played `away` ago.
    void LoadAfter(TimeSpan away) {
        Record().Upgrades[2] = 10;
        Record().timeLastGame = GetClock().Now() - away;
        LoadLevel();
    }
    // The time server answers with the device's own time, shifted by `skew`.
    void AnswerClock(TimeSpan skew = TimeSpan::Zero()) {
        Http().RespondAll(200, "ok", {{"date", (DeviceUtc() + skew).ToHttpDate()}});
        RunFrames(2);
    }
    // Needs a loaded level, since the DPS comes from the running game. The amount comes from the
    // rules themselves, so the tests check which absence is counted and what is paid, not the
    // formula.
    double ExpectedReward(TimeSpan away) {
        return OfflineEarningsRules::Reward(Game::Instance()->DPS(), away, OfflineEarningsRules::BaseCapHours);
    }
};

TEST_F(OfflineEarningsSceneTest, TheOfferPaysForTheAbsenceAndTheDoubleCountsOneOffer) {
    const TimeSpan away(2, 30, 10);
    LoadAfter(away);
    EXPECT_FALSE(Shown(Root));
    AnswerClock();
    ASSERT_TRUE(Shown(Root));
    // The frames since the start are part of the absence, as the device clock sees it.
    const TimeSpan measured = away + TimeSpan::FromSeconds(3.0 / 60.0);
    const double reward = ExpectedReward(measured);
    // With a zero reward the balance checks below would pass even if nothing were paid.
    ASSERT_GT(reward, 1.0);
    EXPECT_EQ(TextOf(std::string(Root) + "/Box/Reward/TextReward1"), UI::FormatNumber(reward, UI::Notation::Simple));
    EXPECT_EQ(TextOf("Buttonx2/TextReward2"), UI::FormatNumber(reward * 2, UI::Notation::Simple));
    EXPECT_EQ(TextOf("textTimeFromLastVisit"),
              "You were absent for 02H:30M:10S! We digged some treasures for you!");
    EXPECT_EQ(TextOf("TextMaxTime"), "Max offline earnings time = 8 hours");

    const double gold = Record().MoneyValue();
    const int ads = Record().AdsWatchedTotal;
    ASSERT_TRUE(Press("OfflineEarnigsRoot/Box/Buttonx2"));
    EXPECT_EQ(Record().MoneyValue(), gold + reward * 2);
    EXPECT_EQ(Record().AdsWatchedTotal, ads + 1);
    EXPECT_FALSE(Shown(Root));
    // Taken once: the plain button went with the panel.
    EXPECT_FALSE(Press("OfflineEarnigsRoot/Box/ButtonTake"));
    EXPECT_EQ(Record().MoneyValue(), gold + reward * 2);
}

TEST_F(OfflineEarningsSceneTest, ThePlainTakePaysOnceAndBeyondTheCapCountsTheCap) {
    LoadAfter(TimeSpan(3, 0, 0, 0));
    AnswerClock();
    ASSERT_TRUE(Shown(Root));
    // The absence is 72 hours but only 8 are paid, so the few frames run since the load need no
    // allowance here. The text further down still tells the whole absence, in hours rather than
    // days.
    const double reward = ExpectedReward(TimeSpan(8, 0, 0));
    const double gold = Record().MoneyValue();
    const int ads = Record().AdsWatchedTotal;
    ASSERT_TRUE(Press("OfflineEarnigsRoot/Box/ButtonTake"));
    EXPECT_EQ(Record().MoneyValue(), gold + reward);
    EXPECT_EQ(Record().AdsWatchedTotal, ads);
    EXPECT_EQ(TextOf("textTimeFromLastVisit"),
              "You were absent for 72H:00M:00S! We digged some treasures for you!");
}

TEST_F(OfflineEarningsSceneTest, NoOfferWithoutAnAbsenceWorthAGoldPiece) {
    struct Case {
        const char* Name;
        bool FirstStart;
        bool Digger;
        // Subtracted from now, so -5 hours puts the last game five hours in the future. The first
        // start ignores it.
        TimeSpan Away;
    };
    const Case cases[] = {
        {"first start", true, true, TimeSpan(2, 0, 0)},
        {"no DPS", false, false, TimeSpan(2, 0, 0)},
        {"device clock set back", false, true, TimeSpan(-5, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Progress::ResetProgress();
        if (c.Digger) {
            Record().Upgrades[2] = 10;
        }
        Record().timeLastGame = c.FirstStart ? DateTime::MinValue() : GetClock().Now() - c.Away;
        LoadLevel();
        // The server agrees with the device in every case, so a failed clock check can't be what
        // hides the offer.
        AnswerClock();
        EXPECT_FALSE(Shown(Root));
    }
}

TEST_F(OfflineEarningsSceneTest, AFailedClockCheckSkipsTheOfferButKeepsRecordingThePlayedTime) {
    struct Case {
        const char* Name;
        bool Reachable;
        bool Fails;
        // Added to the server's answer: -1 hour makes the server lag, which is the device running
        // an hour ahead.
        TimeSpan Skew;
    };
    const Case cases[] = {
        {"no network", false, false, {}},
        {"request fails", true, true, {}},
        {"device clock an hour ahead", true, false, TimeSpan(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Progress::ResetProgress();
        GetReachability().Set(c.Reachable);
        LoadAfter(TimeSpan(2, 0, 0));
        if (c.Fails) {
            Http().FailAll();
            RunFrames(2);
        } else if (c.Reachable) {
            AnswerClock(c.Skew);
        }
        EXPECT_FALSE(Shown(Root));
        RunSeconds(6.0);
        // The record started two hours back, so this holds only if the played time was written
        // again during the last six seconds.
        EXPECT_GT(Record().timeLastGame, GetClock().Now() - TimeSpan(0, 0, 6));
        // Hand the next check a fresh request.
        RunSeconds(61.0);
    }
}

TEST_F(OfflineEarningsSceneTest, ASlowClockCheckStillPaysTheWholeAbsence) {
    const TimeSpan away(1, 0, 0);
    LoadAfter(away);
    // The played time is recorded twice while the answer takes its time.
    RunSeconds(12.0);
    AnswerClock();
    ASSERT_TRUE(Shown(Root));
    // One hour plus the 12 seconds of waiting. Measured from the record as rewritten meanwhile,
    // the absence would come to mere seconds.
    EXPECT_EQ(TextOf("textTimeFromLastVisit"),
              "You were absent for 01H:00M:12S! We digged some treasures for you!");
}

} // namespace
