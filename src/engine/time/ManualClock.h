#pragma once

#include "engine/time/Clock.h"

namespace engine {

// A clock that moves only when told to: by SetNow/Advance, or with the frames while it follows them.
// Tests, the automation runner and simulation run on it.
class ManualClock : public Clock {
public:
    ManualClock() = default;
    explicit ManualClock(DateTime localNow) : now(localNow) {}

    DateTime Now() const override { return now; }
    DateTime UtcNow() const override { return now - offset; }
    TimeSpan LocalOffset() const override { return offset; }
    void OnFrame(double seconds) override;

    void SetNow(DateTime localNow) { now = localNow; }
    void Advance(TimeSpan span) { now += span; }
    // Changes the zone, keeping the local reading.
    void SetLocalOffset(TimeSpan localOffset) { offset = localOffset; }
    void SetFollowFrames(bool follow) { followFrames = follow; }
    bool FollowsFrames() const { return followFrames; }

private:
    DateTime now = DateTime::MinValue();
    TimeSpan offset = TimeSpan::Zero();
    bool followFrames = true;
    // Frames are nearly always of one length: the last one's conversion to ticks is kept.
    double stepSeconds = 0.0;
    TimeSpan step = TimeSpan::Zero();
};

} // namespace engine
