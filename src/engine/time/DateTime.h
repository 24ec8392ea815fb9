#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace engine {

class Clock;

// A calendar date and time of day in 100 ns ticks since 0001-01-01T00:00:00 (proleptic Gregorian).
// It carries no zone: game code holds local time, HTTP dates hold UTC, and the caller knows which.
// Arithmetic that would leave MinValue..MaxValue clamps to the nearest end, so a damaged value can never
// produce a date that cannot be written back.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999

    constexpr DateTime() = default;
    // Asserts that the fields form a valid date and time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return FromTicks(MaxTicks); }
    // Clamps to MinValue..MaxValue.
    static constexpr DateTime FromTicks(std::int64_t ticks) {
        DateTime d;
        d.ticks = ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
        return d;
    }
    // Whether the fields form a date and time this type can hold.
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);

    constexpr std::int64_t Ticks() const { return ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    // 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    DateTime AddTicks(std::int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks); }
    DateTime Subtract(TimeSpan span) const;

    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks - b.ticks); }
    friend DateTime operator+(DateTime d, TimeSpan span) { return d.Add(span); }
    friend DateTime operator-(DateTime d, TimeSpan span) { return d.Subtract(span); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

    friend constexpr auto operator<=>(DateTime, DateTime) = default;
    friend constexpr bool operator==(DateTime, DateTime) = default;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // "yyyy-MM-ddTHH:mm:ss[.fffffff]+HH:MM" with trailing zeros of the fraction trimmed;
    // MinValue() is written "0001-01-01T00:00:00" without an offset.
    std::string ToIso8601(TimeSpan offset) const;
    // With the offset that `zone` has at this local reading, as the platform writes a local time: a winter
    // reading gets the winter offset even when it is written in summer.
    std::string ToIso8601(const Clock& zone) const;
    // Accepts "yyyy-MM-ddTHH:mm:ss[.f…]" (one to seven fraction digits) optionally followed by "Z" or "±HH:MM"
    // (at most 14:00), with whitespace around as XML text may carry it. With a zone the instant is converted to
    // local time with localOffset; without, the value is taken as local. Anything else, or a result outside
    // MinValue..MaxValue, gives nullopt.
    static std::optional<DateTime> ParseIso8601(std::string_view text, TimeSpan localOffset);
    // As above, converting a zoned instant with the offset that `zone` had at that instant, so that what
    // ToIso8601(zone) wrote reads back unchanged after the clocks have changed for summer or winter.
    static std::optional<DateTime> ParseIso8601(std::string_view text, const Clock& zone);

    // IMF-fixdate, "Wed, 23 Dec 2026 12:00:00 GMT"; the value is taken as UTC.
    std::string ToHttpDate() const;
    // Parses an IMF-fixdate (surrounding whitespace allowed) and returns the UTC value.
    static std::optional<DateTime> ParseHttpDate(std::string_view text);

private:
    std::int64_t ticks = 0;
};

} // namespace engine
