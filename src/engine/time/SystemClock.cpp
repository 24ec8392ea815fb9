#include "engine/time/SystemClock.h"

#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01T00:00:00

struct Reading {
    DateTime Utc;
    TimeSpan Offset;
};

Reading Read() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    DateTime utc = DateTime::FromTicks(
        UnixEpochTicks + static_cast<std::int64_t>(now.tv_sec) * TimeSpan::TicksPerSecond + now.tv_nsec / 100);
    std::tm local{};
    TimeSpan offset = TimeSpan::Zero();
    if (localtime_r(&now.tv_sec, &local) != nullptr) {
        offset = TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
    }
    return Reading{utc, offset};
}

struct Zone {
    TimeSpan Offset;
    bool Summer = false;
};

Zone ZoneAt(DateTime utc) {
    std::int64_t seconds = (utc.Ticks() - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (utc.Ticks() < UnixEpochTicks && (utc.Ticks() - UnixEpochTicks) % TimeSpan::TicksPerSecond != 0) {
        --seconds; // the second that holds the moment, not the one after it
    }
    const auto when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return Zone{};
    }
    return Zone{TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond), local.tm_isdst > 0};
}

} // namespace

TimeSpan SystemClock::OffsetAtUtc(DateTime utc) const {
    return ZoneAt(utc).Offset;
}

TimeSpan SystemClock::OffsetAtLocal(DateTime local) const {
    // No zone changes its offset twice within two days, so the offsets a day either side are the only
    // candidates; one fits when the moment it names has that offset.
    const Zone candidates[] = {ZoneAt(local.AddDays(-1)), ZoneAt(local.AddDays(1))};
    const Zone* chosen = nullptr;
    for (const Zone& candidate : candidates) {
        if (ZoneAt(local - candidate.Offset).Offset == candidate.Offset &&
            (chosen == nullptr || (chosen->Summer && !candidate.Summer))) {
            chosen = &candidate;
        }
    }
    if (chosen != nullptr) {
        return chosen->Offset;
    }
    // A reading the clocks skipped.
    return candidates[0].Summer ? candidates[1].Offset : candidates[0].Offset;
}

DateTime SystemClock::Now() const {
    Reading r = Read();
    return r.Utc + r.Offset;
}

DateTime SystemClock::UtcNow() const {
    return Read().Utc;
}

TimeSpan SystemClock::LocalOffset() const {
    return Read().Offset;
}

} // namespace engine
