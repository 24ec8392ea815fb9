/*
 * Reads and changes the seasonal event currencies of the game state, picking the counter by event
 * type and keeping each change inside the 32-bit range.
 */
#include "progress/ProgressGame.h"

#include <algorithm>
#include <limits>

namespace {

// Counters are 32-bit; a sum past either end stops there instead of wrapping round.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // Signed 32-bit overflow is undefined, so the sum is taken in 64 bits: 2147483600 + 100 gives
    // 2147483700, which is then clamped to 2147483647.
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(sum);
}

} // namespace

std::int32_t ProgressGame::GetEventCurrency(TimedEventType type) const {
    switch (type) {
    case TimedEventType::NewYear:
        return EventCurrencyNewYear;
    case TimedEventType::Easter:
        return EventCurrencyEaster;
    }
    return 0;
}

void ProgressGame::ChangeEventCurrency(TimedEventType type, std::int32_t delta) {
    switch (type) {
    case TimedEventType::NewYear:
        // There is no floor at zero here: a balance of 10 with a delta of -15 becomes -5.
        EventCurrencyNewYear = SaturatingAdd(EventCurrencyNewYear, delta);
        break;
    case TimedEventType::Easter:
        EventCurrencyEaster = SaturatingAdd(EventCurrencyEaster, delta);
        break;
    }
}
