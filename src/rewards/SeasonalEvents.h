#pragma once

#include <cstdint>

#include "engine/time/DateTime.h"
#include "progress/TimedEventType.h"

// The seasonal calendar and the rules of the event currencies. Dates are the device's local calendar.
//   Easter:   April 5 to May 5 inclusive, every year; its eggs are the currency.
//   New Year: December 10 to January 20 inclusive; candies. It runs only when the settings turn it on.
class SeasonalEvents {
public:
    static constexpr std::int32_t CandiesPerGem = 3;
    static constexpr std::int32_t NewYearGiftGems = 100;
    // The candy exchanger stays open until this day of January.
    static constexpr int ExchangeLastDayOfJanuary = 29;

    static bool InEasterWindow(engine::DateTime date);
    static bool InNewYearWindow(engine::DateTime date);
    // Whether the event runs now, on the World's clock (or at `now`).
    static bool IsRunning(TimedEventType type);
    static bool IsRunning(TimedEventType type, engine::DateTime now);
    // The end of the event's window that runs at `now`, or of the next one: the midnight after its last day.
    // A value outside the enumeration gives MinValue().
    static engine::DateTime CountdownEnd(TimedEventType type, engine::DateTime now);
    // The end of the candy exchange after the New Year window that runs or ran last.
    static engine::DateTime ExchangeEnd(engine::DateTime now);

    // The content shown outside the New Year window, and the leftovers shown while candies remain.
    static bool NotTimedContentShown(TimedEventType type, engine::DateTime now);
    static bool PostEventContentShown(TimedEventType type);

    // Gems the candies held now are worth.
    static std::int32_t GemsForCandies();
    // Turns every whole 3 candies into a gem; the gems go to the balance and to the earned counter. Returns the
    // gems paid (0 when there were fewer than 3 candies).
    static std::int32_t ExchangeAllCandies();
    // The one New Year gift of a record: 100 gems. False, paying nothing, once claimed.
    static bool ClaimNewYearGift();
};
