#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/time/ManualClock.h"
#include "engine/time/SystemClock.h"

using engine::DateTime;
using engine::TimeSpan;

TEST(ManualClock, MovesOnlyWhenToldAndFollowsFramesByDefault) {
    engine::ManualClock clock(DateTime(2026, 12, 23, 12, 0, 0));
    EXPECT_TRUE(clock.FollowsFrames());
    clock.OnFrame(0.5);
    EXPECT_EQ(clock.Now(), DateTime(2026, 12, 23, 12, 0, 0, 500));
    clock.SetFollowFrames(false);
    clock.OnFrame(10.0);
    EXPECT_EQ(clock.Now(), DateTime(2026, 12, 23, 12, 0, 0, 500));
    clock.Advance(TimeSpan(1, 0, 0));
    EXPECT_EQ(clock.Now(), DateTime(2026, 12, 23, 13, 0, 0, 500));
    clock.SetNow(DateTime(2027, 1, 1));
    EXPECT_EQ(clock.Now(), DateTime(2027, 1, 1));

    EXPECT_EQ(clock.LocalOffset(), TimeSpan::Zero());
    EXPECT_EQ(clock.UtcNow(), clock.Now());
    clock.SetLocalOffset(TimeSpan(9, 0, 0));
    EXPECT_EQ(clock.Now(), DateTime(2027, 1, 1));
    EXPECT_EQ(clock.UtcNow(), DateTime(2026, 12, 31, 15, 0, 0));
}

TEST(SystemClock, AgreesWithTheOperatingSystem) {
    engine::SystemClock clock;
    auto unixTicks = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                   .count() /
               100;
    };
    const std::int64_t epoch = DateTime(1970, 1, 1).Ticks();
    std::int64_t before = unixTicks();
    DateTime utc = clock.UtcNow();
    std::int64_t after = unixTicks();
    EXPECT_GE(utc.Ticks() - epoch, before);
    EXPECT_LE(utc.Ticks() - epoch, after);

    TimeSpan offset = clock.LocalOffset();
    EXPECT_LE(std::llabs(offset.Ticks), TimeSpan(14, 0, 0).Ticks);
    TimeSpan drift = clock.Now() - clock.UtcNow() - offset;
    EXPECT_LT(std::llabs(drift.Ticks), TimeSpan::TicksPerSecond);
}
