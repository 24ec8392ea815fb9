#include "engine/time/ManualClock.h"

#include <bit>
#include <cstdint>

namespace engine {

void ManualClock::OnFrame(double seconds) {
    if (followFrames) {
        // Bit for bit, so that a NaN or a -0 is converted as it always was.
        if (std::bit_cast<std::uint64_t>(seconds) != std::bit_cast<std::uint64_t>(stepSeconds)) {
            step = TimeSpan::FromSeconds(seconds);
            stepSeconds = seconds;
        }
        now += step;
    }
}

} // namespace engine
