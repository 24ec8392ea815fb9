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
    // The offset in force at a moment, for a zone with summer time; a clock without seasons has one for all.
    virtual TimeSpan OffsetAtUtc(DateTime /*utc*/) const { return LocalOffset(); }
    // The offset of a local reading. A reading that a change of offset skips or repeats takes the standard
    // (non-summer) offset, as the platform does.
    virtual TimeSpan OffsetAtLocal(DateTime /*local*/) const { return LocalOffset(); }
    // Called once per frame with the frame's unscaled time; a manual clock may follow the frames.
    virtual void OnFrame(double /*seconds*/) {}
};

} // namespace engine
