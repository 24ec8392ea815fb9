#pragma once

#include "engine/time/Clock.h"

namespace engine {

// The operating system's wall clock and time zone.
class SystemClock : public Clock {
public:
    DateTime Now() const override;
    DateTime UtcNow() const override;
    TimeSpan LocalOffset() const override;
    TimeSpan OffsetAtUtc(DateTime utc) const override;
    TimeSpan OffsetAtLocal(DateTime local) const override;
};

} // namespace engine
