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
    // Sleeps out what is left of each frame, to the lower of the World's target frame rate and FrameCap, whether
    // or not the renderer says it waits for vsync (a software renderer may say so and not wait).
    bool LimitFrameRate = true;
    int FrameCap = 60;
    // While the window is hidden or minimised nothing is drawn and the World is stepped this often, by the real
    // time that passed, so the game keeps its pace at next to no cost.
    float HiddenStepSeconds = 0.05f;
    std::size_t TextCacheEntries = 512;
};

} // namespace engine
