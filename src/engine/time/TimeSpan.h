/*
 * Keeps a duration as one signed 64-bit tick count and derives every unit from it. The
 * constructors and From functions turn units into ticks, the component and Total functions read
 * them back, and the operators work on the count itself. Conversions and scaling that go through
 * double saturate, while integer sums, differences and negation are plain 64-bit arithmetic, so
 * callers must keep those results in range.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// A signed duration in 100 ns ticks, the unit that the game's saved dates and timers use.
// FromSeconds/FromMinutes/... convert doubles exactly to the nearest tick (half away from zero) and
// saturate at the representable range; NaN gives zero.
struct TimeSpan {
    // These are 64-bit so that an int multiplied by one of them is widened before the product is
    // formed.
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    std::int64_t Ticks = 0;

    constexpr TimeSpan() = default;
    // Explicit, so a bare integer can't silently pass for a span.
    constexpr explicit TimeSpan(std::int64_t ticks) : Ticks(ticks) {}
    // Fields needn't stay within their usual limits: (0, 90, 0) and (1, 30, 0) both give
    // 54,000,000,000 ticks.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : Ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    // A fourth argument shifts the meaning of the first from hours to days: (1, 2, 0, 0) is 26
    // hours.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : Ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    // Components truncate toward zero and carry the sign of the span.
    constexpr int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
    // For minus 90 minutes this gives -1 and Minutes() gives -30, so the parts still add up to the
    // span.
    constexpr int Hours() const { return static_cast<int>(Ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(Ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(Ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(Ticks / TicksPerMillisecond % 1000); }

    // The Total functions express the whole span in one unit, fraction included: 90 minutes is 1.5
    // here in hours, where Hours() gives 1. Beyond 2^53 ticks, about 28.5 years, the conversion to
    // double may round off single ticks.
    double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }

    constexpr TimeSpan Duration() const { return TimeSpan(Ticks < 0 ? -Ticks : Ticks); }

    constexpr TimeSpan operator-() const { return TimeSpan(-Ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) {
        Ticks += other.Ticks;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan other) {
        Ticks -= other.Ticks;
        return *this;
    }
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.Ticks + b.Ticks); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.Ticks - b.Ticks); }
    // Scaling rounds the product to the nearest tick (half to even) and saturates; NaN gives zero.
    friend TimeSpan operator*(TimeSpan span, double factor);
    friend TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }
    friend TimeSpan operator/(TimeSpan span, double divisor);
    // The ratio of two spans, without a unit: 45 minutes over one hour is 0.75.
    friend constexpr double operator/(TimeSpan a, TimeSpan b) {
        return static_cast<double>(a.Ticks) / static_cast<double>(b.Ticks);
    }

    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
};

} // namespace engine
