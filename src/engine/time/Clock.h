#pragma once

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace engine {

// The device's wall clock. Game code never reads the system time directly: it asks the World's clock,
// so tests and simulation can run on a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time.
    virtual DateTime Now() const = 0;
    virtual DateTime UtcNow() const = 0;
    // Offset of local time from UTC at the current instant.
    virtual TimeSpan LocalOffset() const = 0;
    // Called once per frame with the frame's unscaled time; a manual clock may follow the frames.
    virtual void OnFrame(double /*seconds*/) {}
};

} // namespace engine
