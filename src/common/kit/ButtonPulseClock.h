#pragma once

#include <cstdint>

// The clock every pulsing button reads, so that all of them pulse in phase. It advances on each frame that some
// button animator is shown (ButtonPulseDriver). World-wide.
struct ButtonPulseClock {
    float Seconds = 0.0f;
    // Animators enabled and on a shown object.
    int ShownAnimators = 0;
};
