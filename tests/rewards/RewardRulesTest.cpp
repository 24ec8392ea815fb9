/*
 * Checks the rules that decide rewards: earnings for time away, the daily bonus cycle, the
 * seasonal windows with their candies and gift, and egg prizes. The offline rules work on their
 * arguments alone and run without a World; the others read and change the running record, so their
 * fixtures provide one. Dates are passed in by the tests instead of being read from a clock, which
 * lets them probe both sides of a boundary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "mining/GameSettings.h"
#include "progress/Progress.h"
#include "rewards/DailyBonusRules.h"
#include "rewards/EasterEggRules.h"
#include "rewards/OfflineEarningsRules.h"
#include "rewards/SeasonalEvents.h"
#include "rewards/SeasonalSettings.h"
#include "support/GameWorldFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using R = OfflineEarningsRules;

TEST(OfflineEarningsRulesTest, AbsenceCapAndReward) {
    struct Case {
        const char* Name;
        TimeSpan Span;
        const char* Text;
        float Hours;
    };
    // A started minute counts in full for the hours: 2:30:10 gives 2 h 31 min, while exactly 5 min
    // stays 5 and 5:01 becomes 6. With four arguments the first is days, so 1 day 2 h reads as 26
    // hours.
    const Case cases[] = {
        {"2 h 30 min 10 s", TimeSpan(2, 30, 10), "02H:30M:10S", 2.0f + 31.0f / 60.0f},
        {"exactly 5 min", TimeSpan(0, 5, 0), "00H:05M:00S", 5.0f / 60.0f},
        {"5 min 1 s", TimeSpan(0, 5, 1), "00H:05M:01S", 6.0f / 60.0f},
        {"a day and a bit", TimeSpan(1, 2, 3, 4), "26H:03M:04S", 26.0f + 4.0f / 60.0f},
        {"100 h in full", TimeSpan(100, 0, 0), "100H:00M:00S", 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The text shows the seconds as they are; only the hours count a started minute.
        EXPECT_EQ(R::AbsenceText(c.Span), c.Text);
        EXPECT_FLOAT_EQ(R::AbsenceHours(c.Span), c.Hours);
    }

    // Only the fourth entry adds to the base of 8 hours: 4 gives 12, while the three fives before
    // it count for nothing. An empty list or a negative entry leaves 8, and the largest integer
    // stays at that limit instead of overflowing.
    EXPECT_EQ(R::CapHours({}), 8);
    EXPECT_EQ(R::CapHours({0, 0, 0, 0}), 8);
    EXPECT_EQ(R::CapHours({0, 0, 0, -3}), 8);
    EXPECT_EQ(R::CapHours({5, 5, 5, 4}), 12);
    EXPECT_EQ(R::CapHours({0, 0, 0, std::numeric_limits<std::int32_t>::max()}), std::numeric_limits<std::int32_t>::max());

    const double dps = 1000.0;
    const float capped = 2.0f + 31.0f / 60.0f;
    // The 151 started minutes are 9060 s, so 1000 a second at half rate gives 4,530,000. The
    // seconds are multiplied as float before widening to double, because the comparison is exact.
    EXPECT_EQ(R::Reward(dps, TimeSpan(2, 30, 10), 8), dps * static_cast<double>(capped * 60.0f * 60.0f) * 0.5);
    // 30 hours are cut to the cap of 8, which gives 1000 * 28800 * 0.5 = 14,400,000.
    EXPECT_EQ(R::Reward(dps, TimeSpan(30, 0, 0), 8), dps * 8.0 * 3600.0 * 0.5);
    EXPECT_EQ(R::Reward(0.0, TimeSpan(2, 0, 0), 8), 0.0);
    // A device clock set back: nothing, however large the span.
    EXPECT_EQ(R::Reward(dps, TimeSpan(-2, 0, 0), 8), 0.0);
    // The most negative span has no positive counterpart, so the rule must give zero without
    // negating it.
    EXPECT_EQ(R::Reward(dps, TimeSpan::MinValue(), 8), 0.0);
}

class DailyBonusRulesTest : public GameWorldFixture {
protected:
    ProgressGame& G() { return Progress::game(); }
};

TEST_F(DailyBonusRulesTest, OneClaimPerCalendarDate) {
    const DateTime evening(2026, 12, 23, 23, 59, 30);
    EXPECT_TRUE(DailyBonusRules::Claimable(evening));
    DailyBonusRules::Claim(G().DailyBonusDay, evening);
    EXPECT_EQ(G().PremiumMoneyValue(), 25.0);
    EXPECT_EQ(G().DailyBonusDay, 1);
    // 29 s later it is 23:59:59 on the same date, still claimed; one second more brings the next
    // date and a new claim.
    EXPECT_FALSE(DailyBonusRules::Claimable(evening.AddSeconds(29)));
    EXPECT_EQ(DailyBonusRules::NextRewardTime(), DateTime(2026, 12, 24));
    EXPECT_EQ(DailyBonusRules::CountdownText(evening), "New reward in 00:00:30");
    EXPECT_TRUE(DailyBonusRules::Claimable(DateTime(2026, 12, 24)));
    // A week away is one claim, of the next cell.
    EXPECT_TRUE(DailyBonusRules::Claimable(DateTime(2026, 12, 31, 9, 0, 0)));
    // Eight days after the first claim the second cell is paid, with 200 fragments; the missed
    // days are neither made up nor skipped over in the table.
    DailyBonusRules::Claim(G().DailyBonusDay, DateTime(2026, 12, 31, 9, 0, 0));
    EXPECT_EQ(G().WeaponFragments, 200);
    EXPECT_FALSE(DailyBonusRules::Claimable(DateTime(2026, 12, 31, 22, 0, 0)));
    // The same day of the year, a year later, is another day.
    EXPECT_TRUE(DailyBonusRules::Claimable(DateTime(2027, 12, 31, 9, 0, 0)));
    // The 25 gems went into the balance but not into this counter, unlike the gems from candies
    // and eggs further down.
    EXPECT_EQ(G().PremiumMoneyEarned, 0);
}

TEST_F(DailyBonusRulesTest, TheButtonWaitsForLevel36UntilTheFirstEvacuation) {
    // The level matters only while the second argument is false; once it is true, level 1 is
    // enough.
    EXPECT_FALSE(DailyBonusRules::ButtonAllowed(35, false));
    EXPECT_TRUE(DailyBonusRules::ButtonAllowed(36, false));
    EXPECT_TRUE(DailyBonusRules::ButtonAllowed(1, true));
}

TEST_F(DailyBonusRulesTest, TheCellsPayTheirTable) {
    ASSERT_EQ(G().Weapons.size(), 14u);
    // One weapon is bought and the others are not, yet the duplicates expected below follow the
    // same rule for both.
    G().Weapons[0].IsBought = true;
    // Indexed from 0, so cell 27 is day 28 with its 5000 gems. A cell with 0 here and in the
    // fragments pays weapon duplicates instead.
    const int expectedGems[28] = {25, 0, 100, 0, 250, 0, 0, 400, 0, 500, 0, 500, 0, 0,
                                  500, 0, 500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 5000};
    const int expectedFragments[28] = {0, 200, 0, 300, 0, 500, 0, 0, 500, 0, 500, 0, 500, 0,
                                       0, 500, 0, 500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int cell = 0; cell < 28; ++cell) {
        SCOPED_TRACE(cell);
        const double gems = G().PremiumMoneyValue();
        const int fragments = G().WeaponFragments;
        DailyBonusRules::Grant(cell);
        // Compared as differences, because the balance keeps growing from cell to cell.
        EXPECT_EQ(G().PremiumMoneyValue() - gems, expectedGems[cell]);
        EXPECT_EQ(G().WeaponFragments - fragments, expectedFragments[cell]);
    }
    // Days 7, 14, 21 and 27 give every weapon 1 + 2 + 3 + 3; days 22 to 26 add to their runs.
    const int runs[14] = {10, 10, 10, 10, 10, 10, 8, 8, 8, 6, 6, 6, 5, 5};
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(G().Weapons[static_cast<std::size_t>(i)].ID);
        // The first weapon ends at 9 + 10 = 19 duplicates and the last at 9 + 5 = 14.
        EXPECT_EQ(G().Weapons[static_cast<std::size_t>(i)].Duplicates, 9 + runs[i]);
    }
    // Outside the table nothing is paid, but the claim is still recorded.
    const double gems = G().PremiumMoneyValue();
    // The cells run from 0 to 27, so 28 is the first one past the table.
    DailyBonusRules::Claim(28, DateTime(2026, 12, 23));
    EXPECT_EQ(G().PremiumMoneyValue(), gems);
    EXPECT_EQ(G().TimeDailyBonusClaimed, DateTime(2026, 12, 23));
}

TEST_F(DailyBonusRulesTest, AFinishedCycleStartsOver) {
    G().DailyBonusDay = 27;
    DailyBonusRules::Claim(27, DateTime(2026, 12, 23));
    EXPECT_EQ(G().DailyBonusDay, 28);
    EXPECT_TRUE(DailyBonusRules::StartNewCycleIfDone());
    EXPECT_EQ(G().DailyBonusDay, 0);
    EXPECT_FALSE(DailyBonusRules::StartNewCycleIfDone());
    // Values from 0 to 27 are days of a running cycle. Anything outside, including a negative or
    // huge number from a damaged record, is treated like a finished cycle and goes back to 0.
    for (int damaged : {29, -1, std::numeric_limits<std::int32_t>::max()}) {
        G().DailyBonusDay = damaged;
        EXPECT_TRUE(DailyBonusRules::StartNewCycleIfDone());
        EXPECT_EQ(G().DailyBonusDay, 0);
    }
}

class SeasonalEventsTest : public GameWorldFixture {
protected:
    ProgressGame& G() { return Progress::game(); }
};

TEST_F(SeasonalEventsTest, Calendar) {
    struct Case {
        DateTime Date;
        bool Easter;
        bool NewYearWindow;
    };
    // The dates sit on both sides of each edge. Easter runs from 5 April through 5 May, the New
    // Year window from 10 December through 20 January across the turn of the year; the last day
    // counts until midnight.
    const Case cases[] = {
        {DateTime(2027, 4, 4), false, false},  {DateTime(2027, 4, 5), true, false},
        {DateTime(2027, 5, 5, 23, 59, 0), true, false}, {DateTime(2027, 5, 6), false, false},
        {DateTime(2026, 12, 9), false, false}, {DateTime(2026, 12, 10), false, true},
        {DateTime(2027, 1, 20, 23, 0, 0), false, true}, {DateTime(2027, 1, 21), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Date.ToIso8601(TimeSpan::Zero()));
        EXPECT_EQ(SeasonalEvents::IsRunning(TimedEventType::Easter, c.Date), c.Easter);
        EXPECT_EQ(SeasonalEvents::InNewYearWindow(c.Date), c.NewYearWindow);
        // The ordinary content follows the calendar window alone: it is hidden inside the window
        // even though the event is switched off at this point.
        EXPECT_EQ(SeasonalEvents::NotTimedContentShown(TimedEventType::NewYear, c.Date), !c.NewYearWindow);
        EXPECT_TRUE(SeasonalEvents::NotTimedContentShown(TimedEventType::Easter, c.Date));
        // New Year runs only when the settings turn it on.
        EXPECT_FALSE(SeasonalEvents::IsRunning(TimedEventType::NewYear, c.Date));
        SeasonalSettings::Get().NewYearEnabled = true;
        EXPECT_EQ(SeasonalEvents::IsRunning(TimedEventType::NewYear, c.Date), c.NewYearWindow);
        // Switched off again, since the next case expects New Year not to run at first.
        SeasonalSettings::Get().NewYearEnabled = false;
    }
}

TEST_F(SeasonalEventsTest, CountdownsEndWithTheWindowOfThisYear) {
    EXPECT_EQ(SeasonalEvents::CountdownEnd(TimedEventType::Easter, DateTime(2027, 4, 20)), DateTime(2027, 5, 6));
    // The end is the midnight after the last day. After this year's Easter window has closed, the
    // countdown aims at the next year's.
    EXPECT_EQ(SeasonalEvents::CountdownEnd(TimedEventType::Easter, DateTime(2027, 6, 1)), DateTime(2028, 5, 6));
    EXPECT_EQ(SeasonalEvents::CountdownEnd(TimedEventType::NewYear, DateTime(2026, 12, 23)), DateTime(2027, 1, 21));
    EXPECT_EQ(SeasonalEvents::CountdownEnd(TimedEventType::NewYear, DateTime(2027, 1, 5)), DateTime(2027, 1, 21));
    // A value outside the enum gets the smallest date instead of some event's end.
    EXPECT_EQ(SeasonalEvents::CountdownEnd(static_cast<TimedEventType>(7), DateTime(2027, 1, 5)), DateTime::MinValue());
    // Candies can be exchanged beyond the event itself: the window closes on 21 January, the
    // exchange on 30 January.
    EXPECT_EQ(SeasonalEvents::ExchangeEnd(DateTime(2026, 12, 23)), DateTime(2027, 1, 30));
    EXPECT_EQ(SeasonalEvents::ExchangeEnd(DateTime(2027, 1, 25)), DateTime(2027, 1, 30));
    // By the rule above the end would fall in the year 10000; the result stays in 9999, although
    // that day has passed.
    EXPECT_EQ(SeasonalEvents::CountdownEnd(TimedEventType::Easter, DateTime(9999, 12, 30)), DateTime(9999, 5, 6));
}

TEST_F(SeasonalEventsTest, CandiesAndTheNewYearGift) {
    G().EventCurrencyNewYear = 8;
    EXPECT_TRUE(SeasonalEvents::PostEventContentShown(TimedEventType::NewYear));
    // Three candies make a gem, so 8 give 2 gems and 2 candies remain, too few for another.
    EXPECT_EQ(SeasonalEvents::ExchangeAllCandies(), 2);
    EXPECT_EQ(G().EventCurrencyNewYear, 2);
    EXPECT_EQ(G().PremiumMoneyValue(), 2.0);
    EXPECT_EQ(G().PremiumMoneyEarned, 2);
    EXPECT_EQ(SeasonalEvents::GemsForCandies(), 0);
    EXPECT_EQ(SeasonalEvents::ExchangeAllCandies(), 0);
    EXPECT_FALSE(SeasonalEvents::PostEventContentShown(TimedEventType::NewYear));
    // A negative amount must neither take gems away, as a plain division by 3 would, nor be
    // changed.
    G().EventCurrencyNewYear = -40;
    EXPECT_EQ(SeasonalEvents::ExchangeAllCandies(), 0);
    EXPECT_EQ(G().EventCurrencyNewYear, -40);

    EXPECT_TRUE(SeasonalEvents::ClaimNewYearGift());
    EXPECT_FALSE(SeasonalEvents::ClaimNewYearGift());
    // The 2 gems from the candies plus 100 for the gift, paid once although it was claimed twice.
    EXPECT_EQ(G().PremiumMoneyValue(), 102.0);
    Progress::ResetProgress();
    // The claim is remembered with the progress, so a reset makes the gift available again.
    EXPECT_TRUE(SeasonalEvents::ClaimNewYearGift());
}

TEST_F(SeasonalEventsTest, EggPrizes) {
    // Rolls from 0 to 99 split into 50 for gold, 30 for an egg and 20 for a gem; the checks sit on
    // both ends of each range.
    EXPECT_EQ(EasterEggRules::PrizeOf(0), EasterEggRules::Prize::Gold);
    EXPECT_EQ(EasterEggRules::PrizeOf(49), EasterEggRules::Prize::Gold);
    EXPECT_EQ(EasterEggRules::PrizeOf(50), EasterEggRules::Prize::Egg);
    EXPECT_EQ(EasterEggRules::PrizeOf(79), EasterEggRules::Prize::Egg);
    EXPECT_EQ(EasterEggRules::PrizeOf(80), EasterEggRules::Prize::Gem);
    EXPECT_EQ(EasterEggRules::PrizeOf(99), EasterEggRules::Prize::Gem);

    G().SetLevelValue(50);
    EXPECT_EQ(EasterEggRules::GoldPrize(50), GameSettings::GetMonsterGold(10));
    EXPECT_EQ(EasterEggRules::Grant(EasterEggRules::Prize::Gold), GameSettings::GetMonsterGold(10));
    G().SetLevelValue(51);
    // From level 50 to 51 the prize moves to the next step of monster gold and is also multiplied
    // by ten.
    EXPECT_EQ(EasterEggRules::GoldPrize(51), 10.0 * GameSettings::GetMonsterGold(11));
    // Only the grant at level 50 has paid into the balance; GoldPrize works out an amount without
    // crediting it.
    EXPECT_EQ(G().MoneyValue(), GameSettings::GetMonsterGold(10, 50));

    EasterEggRules::Grant(EasterEggRules::Prize::Egg);
    EXPECT_EQ(G().EventCurrencyEaster, 1);
    EasterEggRules::Grant(EasterEggRules::Prize::Gem);
    EXPECT_EQ(G().PremiumMoneyValue(), 1.0);
    EXPECT_EQ(G().PremiumMoneyEarned, 1);
}

} // namespace
