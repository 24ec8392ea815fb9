/*
 * Tests DateTime, a count of 100 ns ticks starting at midnight on 1 January of year 1 and ending
 * in the last tick of year 9999. The calendar is compared day by day with the standard library,
 * and arithmetic is checked to stop at both ends of the range. The text formats are tested in both
 * directions. Arithmetic clamps what does not fit, whereas parsing refuses it with an empty
 * optional, so a damaged text cannot pass for a date at the edge of the range.
 */
#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/time/DateTime.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

// Tick days count from 0001-01-01 and sys_days from 1970-01-01; subtracting this turns the first
// into the second.
constexpr std::int64_t DaysFromYearOneToUnixEpoch = 719162;

TimeSpan Hours(int h, int m = 0) {
    return TimeSpan(h, m, 0);
}

} // namespace

// Every day of the supported range agrees with the standard library's civil calendar, in both directions.
TEST(DateTimeCalendar, EveryDayMatchesTheCivilCalendar) {
    const std::int64_t lastDay = DateTime::MaxValue().Ticks() / TimeSpan::TicksPerDay;
    for (std::int64_t day = 0; day <= lastDay; ++day) {
        std::chrono::year_month_day civil{std::chrono::sys_days{std::chrono::days{day - DaysFromYearOneToUnixEpoch}}};
        // Reading the fields at 23:00 shows that the time of day does not spill into the next
        // date. The last check of the loop covers midnight, by building the date from its fields.
        DateTime d = DateTime::FromTicks(day * TimeSpan::TicksPerDay + TimeSpan::TicksPerHour * 23);
        int year = static_cast<int>(civil.year());
        int month = static_cast<int>(static_cast<unsigned>(civil.month()));
        int dayOfMonth = static_cast<int>(static_cast<unsigned>(civil.day()));
        // ASSERT rather than EXPECT stops at the first wrong day, where an error in the calendar
        // could otherwise report millions of failures.
        ASSERT_EQ(d.Year(), year) << day;
        ASSERT_EQ(d.Month(), month) << day;
        ASSERT_EQ(d.Day(), dayOfMonth) << day;
        // Both sides number the week from Sunday as 0.
        ASSERT_EQ(d.DayOfWeek(), static_cast<int>(std::chrono::weekday(civil).c_encoding())) << day;
        ASSERT_EQ(DateTime(year, month, dayOfMonth).Ticks(), day * TimeSpan::TicksPerDay) << day;
    }
}

TEST(DateTimeCalendar, FieldsAndKnownValues) {
    DateTime d(2026, 12, 23, 12, 34, 56, 789);
    EXPECT_EQ(d.Year(), 2026);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 23);
    EXPECT_EQ(d.Hour(), 12);
    EXPECT_EQ(d.Minute(), 34);
    EXPECT_EQ(d.Second(), 56);
    EXPECT_EQ(d.Millisecond(), 789);
    EXPECT_EQ(d.DayOfWeek(), 3); // Wednesday
    // Eight days of a 365-day year follow 23 December, which leaves 357.
    EXPECT_EQ(d.DayOfYear(), 357);
    EXPECT_EQ(d.Date(), DateTime(2026, 12, 23));
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 12, 34, 56, 789));
    // This is 739616 whole days of 864000000000 ticks each, and it pins the tick count to an
    // absolute value, which comparing two DateTimes would not do.
    EXPECT_EQ(DateTime(2026, 1, 1).Ticks(), 639028224000000000);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime::MaxValue(), DateTime::FromTicks(DateTime::MaxValue().Ticks()));
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    EXPECT_EQ(DateTime::MaxValue().Millisecond(), 999);

    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    // A century is a leap year only if 400 divides it, so 1900 is not one and 2000 is.
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2026));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2026, 4), 30);
    EXPECT_FALSE(DateTime::IsValid(2026, 2, 29));
    EXPECT_FALSE(DateTime::IsValid(0, 1, 1));
    // The hour and millisecond limits are exclusive: 24 and 1000 are each one past the last valid
    // value.
    EXPECT_FALSE(DateTime::IsValid(2026, 1, 1, 24));
    EXPECT_FALSE(DateTime::IsValid(2026, 1, 1, 0, 0, 0, 1000));
}

TEST(DateTimeArithmetic, AddsSubtractsAndClampsAtTheEnds) {
    DateTime d(2026, 2, 28, 23, 0, 0);
    EXPECT_EQ(d.AddHours(1), DateTime(2026, 3, 1));
    EXPECT_EQ(d.AddDays(-365), DateTime(2025, 2, 28, 23, 0, 0));
    EXPECT_EQ(d.AddMinutes(90), DateTime(2026, 3, 1, 0, 30, 0));
    EXPECT_EQ(d.AddSeconds(0.5).Ticks() - d.Ticks(), TimeSpan::TicksPerSecond / 2);
    EXPECT_EQ(DateTime(2026, 3, 1) - d, Hours(1));
    EXPECT_EQ(d - Hours(23), DateTime(2026, 2, 28));
    EXPECT_LT(d, d.AddTicks(1));

    // Damaged or extreme inputs stay inside the range instead of wrapping.
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(-1), DateTime::MinValue());
    EXPECT_EQ(d.AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(d.AddSeconds(-INFINITY), DateTime::MinValue());
    // NaN adds nothing, so the date stays where it was instead of jumping to an end.
    EXPECT_EQ(d.AddSeconds(NAN), d);
    // Subtracting the lowest span moves forward, so the result clamps at the top of the range and
    // not at the bottom.
    EXPECT_EQ(d - TimeSpan::MinValue(), DateTime::MaxValue());
    EXPECT_EQ(d + TimeSpan::MaxValue(), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromTicks(-5), DateTime::MinValue());
}

TEST(DateTimeIso8601, Writes) {
    struct Case {
        DateTime Value;
        TimeSpan Offset;
        const char* Text;
    };
    // The offset is only appended; the clock reading is not shifted by it. The fraction loses its
    // trailing zeros, so 10 ticks, a microsecond, become ".000001", and a whole second has no
    // fraction at all. MinValue is written without an offset, even though nine hours are passed
    // in.
    const Case cases[] = {
        {DateTime::MinValue(), Hours(9), "0001-01-01T00:00:00"},
        {DateTime(2026, 12, 23, 12, 0, 0), Hours(9), "2026-12-23T12:00:00+09:00"},
        {DateTime(2026, 12, 23, 12, 0, 0, 500), -Hours(5), "2026-12-23T12:00:00.5-05:00"},
        {DateTime(2026, 12, 23, 12, 0, 0).AddTicks(1234567), TimeSpan::Zero(), "2026-12-23T12:00:00.1234567+00:00"},
        {DateTime(2026, 12, 23, 12, 0, 0).AddTicks(10), -Hours(3, 30), "2026-12-23T12:00:00.000001-03:30"},
        {DateTime::MaxValue(), Hours(5, 45), "9999-12-31T23:59:59.9999999+05:45"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Value.ToIso8601(c.Offset), c.Text);
    }
}

TEST(DateTimeIso8601, ReadsAndConvertsToLocal) {
    // The offset that parsed times are converted to. For the entry that crosses midnight, 20:00 at
    // -05:00 is 01:00 UTC on the 24th, and nine hours more give 10:00.
    const TimeSpan local = Hours(9);
    struct Case {
        const char* Text;
        DateTime Expected;
    };
    const Case cases[] = {
        {"2026-12-23T12:00:00", DateTime(2026, 12, 23, 12, 0, 0)},              // no zone: already local
        {"2026-12-23T12:00:00+09:00", DateTime(2026, 12, 23, 12, 0, 0)},        // same zone
        {"2026-12-23T12:00:00Z", DateTime(2026, 12, 23, 21, 0, 0)},             // UTC
        {"2026-12-23T20:00:00-05:00", DateTime(2026, 12, 24, 10, 0, 0)},        // across midnight
        {"2026-12-23T12:00:00.5+09:00", DateTime(2026, 12, 23, 12, 0, 0, 500)}, // short fraction
        {"  0001-01-01T00:00:00\n", DateTime::MinValue()},
        {"9999-12-31T23:59:59.9999999", DateTime::MaxValue()},
    };
    for (const Case& c : cases) {
        std::optional<DateTime> parsed = DateTime::ParseIso8601(c.Text, local);
        // Parsing must have succeeded before the optional is dereferenced below, so this check
        // ends the test on failure.
        ASSERT_TRUE(parsed.has_value()) << c.Text;
        EXPECT_EQ(*parsed, c.Expected) << c.Text;
    }
    // A fraction that uses all seven digits shows that no tick is lost on the way through text.
    // Writing and reading with the same offset must cancel out, whatever that offset is.
    DateTime odd = DateTime(2026, 6, 1, 3, 4, 5).AddTicks(1234567);
    EXPECT_EQ(DateTime::ParseIso8601(odd.ToIso8601(local), local), odd);
    EXPECT_EQ(DateTime::ParseIso8601(odd.ToIso8601(-Hours(7)), -Hours(7)), odd);
}

TEST(DateTimeIso8601, RejectsMalformedAndOutOfRange) {
    // Fields have fixed widths and the zone needs both hours and minutes. A fraction takes one to
    // seven digits, since an eighth would be finer than a tick. Blanks around the text are
    // accepted elsewhere, but nothing may follow the zone except blanks.
    const char* bad[] = {
        "",
        "2026-12-23",
        "2026-12-23 12:00:00",
        "2026-12-23T12:00",
        "2026-2-03T12:00:00",
        "2026-02-29T12:00:00",
        "2026-13-01T12:00:00",
        "2026-12-32T12:00:00",
        "0000-01-01T00:00:00",
        "2026-12-23T24:00:00",
        "2026-12-23T12:60:00",
        "2026-12-23T12:00:60",
        "2026-12-23T12:00:00.",
        "2026-12-23T12:00:00.12345678",
        "2026-12-23T12:00:00+9:00",
        "2026-12-23T12:00:00+09",
        "2026-12-23T12:00:00+09:60",
        "2026-12-23T12:00:00+15:00",
        "2026-12-23T12:00:00ZZ",
        "2026-12-23T12:00:00Z x",
        "2026-12-23T12:00:00z",
        "+2026-12-23T12:00:00",
        "0001-01-01T00:00:00+01:00", // an instant before the first representable local time
        "9999-12-31T23:00:00-05:00", // and after the last
    };
    // The local offset is zero here, so the last two entries leave the range through their own
    // offsets: midnight at +01:00 on the first day is 23:00 on the day before it.
    for (const char* text : bad) {
        EXPECT_FALSE(DateTime::ParseIso8601(text, TimeSpan::Zero()).has_value()) << text;
    }
    // Here the text is in range as UTC and the conversion to local time carries it out: 23:00 plus
    // two hours falls in year 10000.
    EXPECT_FALSE(DateTime::ParseIso8601("9999-12-31T23:00:00Z", Hours(2)).has_value());
    EXPECT_FALSE(DateTime::ParseIso8601("2026-12-23T12:00:00Z", TimeSpan::MaxValue()).has_value());
}

TEST(DateTimeHttpDate, WritesAndReadsImfFixdate) {
    // The 750 milliseconds are dropped, not rounded up, because the format ends at whole seconds.
    // The reading is written as GMT without any conversion.
    DateTime d(2026, 12, 23, 12, 0, 0, 750);
    EXPECT_EQ(d.ToHttpDate(), "Wed, 23 Dec 2026 12:00:00 GMT");
    EXPECT_EQ(DateTime(1994, 11, 6, 8, 49, 37).ToHttpDate(), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(DateTime::ParseHttpDate("Wed, 23 Dec 2026 12:00:00 GMT"), DateTime(2026, 12, 23, 12, 0, 0));
    EXPECT_EQ(DateTime::ParseHttpDate(" \tSun, 06 Nov 1994 08:49:37 GMT\r\n"), DateTime(1994, 11, 6, 8, 49, 37));

    // The weekday is checked against the date, and names are matched with their exact case. The
    // day needs two digits, so "3 Dec" is refused while "06 Nov" above is read. The two older HTTP
    // forms, with dashes or with the year last, are refused as well.
    const char* bad[] = {
        "",
        "Thu, 23 Dec 2026 12:00:00 GMT", // wrong day of the week
        "wed, 23 Dec 2026 12:00:00 GMT",
        "Wed, 23 dec 2026 12:00:00 GMT",
        "Wed, 23 Dec 2026 12:00:00 UTC",
        "Wed, 23 Dec 2026 12:00:00 +0000",
        "Wed,  23 Dec 2026 12:00:00 GMT",
        "Wed, 3 Dec 2026 12:00:00 GMT",
        "Wed, 31 Feb 2026 12:00:00 GMT",
        "Wed, 23 Dec 2026 25:00:00 GMT",
        "Wednesday, 23-Dec-26 12:00:00 GMT",
        "Wed Dec 23 12:00:00 2026",
        "Wed, 23 Dec 2026 12:00:00 GMTX",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(DateTime::ParseHttpDate(text).has_value()) << text;
    }
}
