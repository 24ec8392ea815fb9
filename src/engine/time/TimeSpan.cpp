#include "engine/time/TimeSpan.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr double TwoPow63 = 9223372036854775808.0;

std::int64_t SaturateTicks(double ticks) {
    if (std::isnan(ticks)) {
        return 0;
    }
    if (ticks >= TwoPow63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (ticks <= -TwoPow63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(ticks);
}

// value × ticksPerUnit rounded half away from zero on the exact product, not on its double rounding,
// so that e.g. 0.00000005 s (a hair above half a tick) still gives one tick.
std::int64_t ExactTicks(double value, double ticksPerUnit) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? 0 : SaturateTicks(value);
    }
    double product = value * ticksPerUnit;
    if (!std::isfinite(product) || std::fabs(product) >= TwoPow63) {
        return SaturateTicks(product);
    }
    if (std::fabs(product) >= 4503599627370496.0) { // 2^52: the product is already an integer
        return SaturateTicks(product);
    }
    double error = std::fma(value, ticksPerUnit, -product); // product + error is the exact value
    double low = std::floor(product);
    double fraction = product - low; // exact below 2^52
    double aboveHalf = (fraction - 0.5) + error;
    double result = low;
    if (aboveHalf > 0.0 || (aboveHalf == 0.0 && value > 0.0)) {
        result = low + 1.0;
    }
    return SaturateTicks(result);
}

} // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return TimeSpan(ExactTicks(value, static_cast<double>(TicksPerMillisecond)));
}

TimeSpan TimeSpan::FromSeconds(double value) {
    return TimeSpan(ExactTicks(value, static_cast<double>(TicksPerSecond)));
}

TimeSpan TimeSpan::FromMinutes(double value) {
    return TimeSpan(ExactTicks(value, static_cast<double>(TicksPerMinute)));
}

TimeSpan TimeSpan::FromHours(double value) {
    return TimeSpan(ExactTicks(value, static_cast<double>(TicksPerHour)));
}

TimeSpan TimeSpan::FromDays(double value) {
    return TimeSpan(ExactTicks(value, static_cast<double>(TicksPerDay)));
}

TimeSpan operator*(TimeSpan span, double factor) {
    return TimeSpan(SaturateTicks(std::nearbyint(static_cast<double>(span.Ticks) * factor)));
}

TimeSpan operator/(TimeSpan span, double divisor) {
    return TimeSpan(SaturateTicks(std::nearbyint(static_cast<double>(span.Ticks) / divisor)));
}

} // namespace engine
