#pragma once

#include <cstdint>

namespace engine {

// Frame timing of the World's loop: scaled and unscaled frame time, totals and the requested settings.
struct FrameTime {
    float DeltaTime = 0.0f;
    float UnscaledDeltaTime = 0.0f;
    float TimeScale = 1.0f;
    double Time = 0.0;
    double UnscaledTime = 0.0;
    std::int64_t FrameCount = 0;
    int TargetFrameRate = 60;
    bool NeverSleep = false;
};

} // namespace engine
