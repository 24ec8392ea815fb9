#pragma once

#include <cstdint>

#include "engine/random/RandomStream.h"

namespace engine {

// The World's random numbers. Game results draw from Gameplay only; jitter, particles and other effects
// draw from Cosmetic, so adding or removing an effect never changes a game result.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    // Seeds both streams from one seed, each with its own derived seed.
    void Seed(std::uint64_t seed);

    RandomStream Gameplay;
    RandomStream Cosmetic;
};

} // namespace engine
