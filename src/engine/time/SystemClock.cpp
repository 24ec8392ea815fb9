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

} // namespace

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
