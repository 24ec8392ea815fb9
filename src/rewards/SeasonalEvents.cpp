/*
 * Answers which seasonal event runs on a date, when its countdown ends, and what its currency is
 * worth. The date questions depend only on the date given and the New Year switch; the rest read
 * or change the saved game through Progress. Both payouts raise the gem balance and the earned
 * counter together. Neither payout checks the date or the switch, so a caller that cares about the
 * window must ask first.
 */
#include "rewards/SeasonalEvents.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "progress/Progress.h"
#include "rewards/SeasonalSettings.h"

namespace {

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // Added in 64 bits and then clamped, so the earned counter stops at its limit instead of
    // wrapping round.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The result is an exclusive bound: January 20 gives January 21 at 00:00, so the whole last day
// still counts.
engine::DateTime MidnightAfter(int year, int month, int day) { return engine::DateTime(year, month, day).AddDays(1); }

} // namespace

bool SeasonalEvents::InEasterWindow(engine::DateTime date) {
    const int m = date.Month();
    const int d = date.Day();
    return (m == 4 && d > 4) || (m == 5 && d < 6);
}

bool SeasonalEvents::InNewYearWindow(engine::DateTime date) {
    const int m = date.Month();
    const int d = date.Day();
    // The window crosses the year's end, so it is two half-ranges joined by "or".
    return (m == 12 && d >= 10) || (m == 1 && d <= 20);
}

bool SeasonalEvents::IsRunning(TimedEventType type) {
    return IsRunning(type, engine::World::Current().GetClock().Now());
}

bool SeasonalEvents::IsRunning(TimedEventType type, engine::DateTime now) {
    switch (type) {
    case TimedEventType::Easter:
        return InEasterWindow(now);
    case TimedEventType::NewYear:
        return SeasonalSettings::Get().NewYearEnabled && InNewYearWindow(now);
    }
    return false;
}

engine::DateTime SeasonalEvents::CountdownEnd(TimedEventType type, engine::DateTime now) {
    const int year = now.Year();
    switch (type) {
    case TimedEventType::Easter: {
        const engine::DateTime end = MidnightAfter(year, 5, 5);
        // From May 6 at 00:00 the count runs to next year's end. In 9999 it stays with that year,
        // since no later date can be built.
        return now < end || year >= 9999 ? end : MidnightAfter(year + 1, 5, 5);
    }
    case TimedEventType::NewYear: {
        // From December 10 on, the window that has begun ends next January.
        if (now.Month() == 12 && now.Day() >= 10 && year < 9999) {
            // For December 10, 2030 this gives January 21, 2031.
            return MidnightAfter(year + 1, 1, 20);
        }
        // Up to January 20 this year's end applies; from January 21 to December 9 it is next
        // January's.
        const engine::DateTime end = MidnightAfter(year, 1, 20);
        return now < end || year >= 9999 ? end : MidnightAfter(year + 1, 1, 20);
    }
    }
    return engine::DateTime::MinValue();
}

engine::DateTime SeasonalEvents::ExchangeEnd(engine::DateTime now) {
    const int year = now.Year();
    if (now.Month() == 12 && now.Day() >= 10 && year < 9999) {
        return MidnightAfter(year + 1, 1, ExchangeLastDayOfJanuary);
    }
    // Unlike CountdownEnd, this does not move on to the next year: in March the result is already
    // past, which tells that the exchange has closed.
    return MidnightAfter(year, 1, ExchangeLastDayOfJanuary);
}

bool SeasonalEvents::NotTimedContentShown(TimedEventType type, engine::DateTime now) {
    // Other events never hide this content.
    return type != TimedEventType::NewYear || !InNewYearWindow(now);
}

bool SeasonalEvents::PostEventContentShown(TimedEventType type) {
    return type == TimedEventType::NewYear && Progress::game().EventCurrencyNewYear >= CandiesPerGem;
}

std::int32_t SeasonalEvents::GemsForCandies() {
    // A negative count is treated as none.
    return std::max<std::int32_t>(Progress::game().EventCurrencyNewYear, 0) / CandiesPerGem;
}

std::int32_t SeasonalEvents::ExchangeAllCandies() {
    const std::int32_t gems = GemsForCandies();
    if (gems <= 0) {
        return 0;
    }
    auto& g = Progress::game();
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() + gems);
    g.PremiumMoneyEarned = SaturatingAdd(g.PremiumMoneyEarned, gems);
    // The remainder stays with the player: 8 candies pay 2 gems and leave 2.
    g.EventCurrencyNewYear -= CandiesPerGem * gems;
    return gems;
}

bool SeasonalEvents::ClaimNewYearGift() {
    auto& g = Progress::game();
    if (g.NewYearGiftClaimed2022) {
        return false;
    }
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() + NewYearGiftGems);
    g.PremiumMoneyEarned = SaturatingAdd(g.PremiumMoneyEarned, NewYearGiftGems);
    g.NewYearGiftClaimed2022 = true;
    return true;
}
