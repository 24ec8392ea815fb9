/*
 * Tests TimeSpan, a signed 64-bit count of 100 ns ticks: its parts and totals, its construction
 * from doubles, and its arithmetic. Results that do not fit are expected to stop at the nearest
 * end of the range, and NaN to become zero. Two rounding rules are pinned, since conversion from a
 * unit sends halves away from zero and scaling sends them to the even tick.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/time/TimeSpan.h"

using engine::TimeSpan;

TEST(TimeSpan, ComponentsTruncateAndFollowTheSign) {
    // Five arguments start at days, while the three-argument form used below starts at hours.
    TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    TimeSpan negative = -span;
    // The parts are cut towards zero, so they all carry the sign of the span. Rounding down would
    // instead make the days -2, with positive hours to make up for it.
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Milliseconds(), -5);
    EXPECT_DOUBLE_EQ(TimeSpan(36, 0, 0).TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 90, 0).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(1500).TotalSeconds(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 90).TotalMinutes(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(15000).TotalMilliseconds(), 1.5);
    EXPECT_EQ(negative.Duration(), span);
}

// The conversion rounds the exact product, not the product's double rounding.
TEST(TimeSpan, FromDoublesRoundsExactlyToTheNearestTick) {
    struct Case {
        double Seconds;
        std::int64_t Ticks;
    };
    const Case cases[] = {
        {0.1, 1'000'000},
        {0.29, 2'900'000}, // 2899999.99999999984 ticks: truncation would lose one
        {1.5e-7, 1},       // 1.4999999999999999 ticks, though the double product reads 1.5
        {2.5e-7, 2},       // 2.4999999999999999
        {-2.5e-7, -2},
        {5e-8, 0},   // 0.49999999999999999, though the double product reads 0.5
        {6.5e-7, 7}, // 6.5000000000000002
        {-6.5e-7, -7},
        {1.0 / 256, 39'063}, // exactly 39062.5: half away from zero
        {-1.0 / 256, -39'063},
        {0.0, 0},
        {86400.0, TimeSpan::TicksPerDay},
        {-1e300, std::numeric_limits<std::int64_t>::min()},
        {INFINITY, std::numeric_limits<std::int64_t>::max()},
        {NAN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeSpan::FromSeconds(c.Seconds).Ticks, c.Ticks) << c.Seconds;
    }
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks, 15'000);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan::FromHours(-0.5), -TimeSpan(0, 30, 0));
    // A quarter of a day is six hours; four arguments, like five, start at days.
    EXPECT_EQ(TimeSpan::FromDays(1.25), TimeSpan(1, 6, 0, 0));
}

TEST(TimeSpan, ArithmeticAndComparison) {
    TimeSpan a(0, 0, 10);
    TimeSpan b(0, 0, 4);
    EXPECT_EQ(a + b, TimeSpan(0, 0, 14));
    EXPECT_EQ(a - b, TimeSpan(0, 0, 6));
    EXPECT_EQ(a * 1.5, TimeSpan(0, 0, 15));
    EXPECT_EQ(2.0 * b, TimeSpan(0, 0, 8));
    EXPECT_EQ(a / 4.0, TimeSpan::FromMilliseconds(2500));
    // Dividing a span by a span gives a plain ratio, unlike dividing by a number, which gives a
    // span.
    EXPECT_DOUBLE_EQ(a / b, 2.5);
    // Scaling rounds half to even on ticks.
    EXPECT_EQ((TimeSpan::FromTicks(5) * 0.5).Ticks, 2);
    // 3.5 goes up to 4 where 2.5 above went down to 2; rounding halves away from zero would have
    // made that one 3.
    EXPECT_EQ((TimeSpan::FromTicks(7) * 0.5).Ticks, 4);
    EXPECT_EQ((a * NAN).Ticks, 0);
    EXPECT_EQ(a * 1e300, TimeSpan::MaxValue());
    // The quotient is infinite and clamps like any other overflow.
    EXPECT_EQ(a / 0.0, TimeSpan::MaxValue());
    EXPECT_LT(b, a);
    EXPECT_GT(a, -a);
    EXPECT_EQ(TimeSpan::Zero(), TimeSpan());
}
