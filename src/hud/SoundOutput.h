#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/SoundEffect.h"

// Where the game's short sounds go: the window front end installs a player; without one (headless, tests) they
// are only counted. World-wide.
struct SoundOutput {
    std::function<void(SoundEffect effect, const std::vector<std::int16_t>& samples, int sampleRate)> Play;
    // Effects played so far, by kind.
    std::array<int, SoundEffectCount> Played{};
};
