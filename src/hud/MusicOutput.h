#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Where the game's music goes: the window front end installs a player; without one (headless, tests) the
// music is only noted as playing or stopped. World-wide.
struct MusicOutput {
    std::function<void(const std::vector<std::int16_t>& samples, int sampleRate, bool loop)> Play;
    std::function<void()> Stop;
    bool Playing = false;
};
