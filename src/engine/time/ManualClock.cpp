#include "engine/time/ManualClock.h"

namespace engine {

void ManualClock::OnFrame(double seconds) {
    if (followFrames) {
        now += TimeSpan::FromSeconds(seconds);
    }
}

} // namespace engine
