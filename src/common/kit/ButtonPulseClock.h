#pragma once

#include <cstdint>

// The clock every pulsing button reads, so that all of them pulse in phase. The first button to run in a frame
// advances it. World-wide.
struct ButtonPulseClock {
    float Seconds = 0.0f;
    std::int64_t AdvancedInFrame = -1;
};
