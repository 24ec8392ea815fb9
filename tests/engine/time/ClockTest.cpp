/*
 * Tests the clock that is moved by hand and the one that reads the operating system. The manual
 * clock is driven through frames, jumps and offset changes, with the exact reading checked after
 * them. The system clock is bracketed between two direct readings of the platform's time, then run
 * under a fixed time zone to check its offsets on both sides of the summer time changes.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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
    // With following switched off a ten-second frame adds nothing, but Advance below still moves
    // the clock.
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
    // The clock keeps its local reading when the offset changes and derives UTC from it: midnight
    // on 1 January less nine hours is 15:00 the day before.
    EXPECT_EQ(clock.UtcNow(), DateTime(2026, 12, 31, 15, 0, 0));
    // It has no seasons: one offset for every moment.
    EXPECT_EQ(clock.OffsetAtUtc(DateTime(2026, 7, 1)), TimeSpan(9, 0, 0));
    EXPECT_EQ(clock.OffsetAtLocal(DateTime(2026, 7, 1)), TimeSpan(9, 0, 0));
}

TEST(ManualClock, EveryFrameMovesItByItsOwnLengthWhenLengthsChange) {
    const DateTime start(2026, 12, 23, 12, 0, 0);
    engine::ManualClock clock(start);
    DateTime expected = start;
    for (double seconds : {1.0 / 60.0, 1.0 / 60.0, 0.0, 0.25, -0.0, 1.0 / 60.0, 1.0 / 30.0, 1.0 / 30.0, 0.0}) {
        clock.OnFrame(seconds);
        // Each length is rounded to ticks by itself before it is added. A sixtieth of a second
        // becomes 166667 ticks, so three such frames give 500001, not 500000. Mixing repeated,
        // changed and zero lengths would expose a conversion carried over from an earlier frame.
        expected += TimeSpan::FromSeconds(seconds);
        EXPECT_EQ(clock.Now(), expected) << seconds;
    }
}

TEST(SystemClock, AgreesWithTheOperatingSystem) {
    engine::SystemClock clock;
    // Converts nanoseconds since 1970 to ticks of 100 ns, the unit DateTime counts in.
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
    // The two readings are taken at slightly different moments, so their difference matches the
    // offset only to within a second.
    TimeSpan drift = clock.Now() - clock.UtcNow() - offset;
    EXPECT_LT(std::llabs(drift.Ticks), TimeSpan::TicksPerSecond);
}

namespace {

// Runs a test body under another time zone, restoring the process's own afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* current = std::getenv("TZ")) {
            // The value is copied because setenv may invalidate the pointer that getenv returned.
            saved = current;
        }
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again.
        tzset();
    }
    ~ZoneScope() {
        if (saved) {
            setenv("TZ", saved->c_str(), 1);
        } else {
            // A variable that was absent must be removed, as an empty TZ is not the same as none.
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> saved;
};

} // namespace

// Central European rules, written out so that no zone database is needed: summer time from the last Sunday of
// March, 01:00 UTC, to the last Sunday of October, 01:00 UTC.
TEST(SystemClock, GivesTheOffsetInForceAtEachMomentAsThePlatformDoes) {
    // POSIX writes offsets with the sign reversed, so CET-1 is one hour ahead of UTC. March uses
    // the default change time of 02:00 local, and October's "/3" is 03:00 summer time; both are
    // 01:00 UTC.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    engine::SystemClock clock;
    const TimeSpan winter(1, 0, 0);
    const TimeSpan summer(2, 0, 0);

    // Moment is read twice, once as UTC and once as a local reading. On 25 October 01:00 UTC is
    // already winter time, while 01:00 local is still two hours short of the change.
    struct Case {
        DateTime Moment;
        TimeSpan AtUtc;
        TimeSpan AtLocal;
    };
    const Case cases[] = {
        {DateTime(2026, 1, 15, 12, 0, 0), winter, winter},
        {DateTime(2026, 7, 15, 12, 0, 0), summer, summer},
        {DateTime(2026, 3, 29, 0, 59, 59), winter, winter},
        {DateTime(2026, 3, 29, 1, 0, 0), summer, winter}, // 01:00 local is still winter time
        {DateTime(2026, 3, 29, 3, 0, 0), summer, summer},
        // The clocks skip 02:00 to 03:00 local; such a reading counts as winter time.
        {DateTime(2026, 3, 29, 2, 30, 0), summer, winter},
        // 02:00 to 03:00 local happens twice in October; the platform takes the winter reading.
        {DateTime(2026, 10, 25, 2, 30, 0), winter, winter},
        {DateTime(2026, 10, 25, 0, 59, 59), summer, summer},
        {DateTime(2026, 10, 25, 1, 0, 0), winter, summer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock.OffsetAtUtc(c.Moment), c.AtUtc) << c.Moment.ToIso8601(TimeSpan::Zero()) << " UTC";
        EXPECT_EQ(clock.OffsetAtLocal(c.Moment), c.AtLocal) << c.Moment.ToIso8601(TimeSpan::Zero()) << " local";
    }
    EXPECT_EQ(clock.LocalOffset(), clock.OffsetAtUtc(clock.UtcNow()));
}
