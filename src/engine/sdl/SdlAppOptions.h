#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct SdlAppOptions {
    std::string Title = "Deepdig";
    int Width = 540;
    int Height = 960;
    // Skips the accelerated renderer (benchmarks, screenshots that must match everywhere).
    bool SoftwareRenderer = false;
    bool Audio = true;
    // The longest frame time handed to the World; a stall (a dragged window, a debugger) does not leap ahead.
    float MaxFrameSeconds = 0.1f;
    // Sleeps to the World's target frame rate when the renderer does not wait for vsync.
    bool LimitFrameRate = true;
    std::size_t TextCacheEntries = 512;
};

} // namespace engine
