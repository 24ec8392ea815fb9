#pragma once

#include <array>
#include <cstdint>

#include "engine/random/Vector3.h"

namespace engine {

// A deterministic generator (xoshiro256** seeded through SplitMix64) whose draws are the same on every
// platform and standard library: the same seed always replays the same game.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform in [minInclusive, maxExclusive), without modulo bias; minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included; min when max <= min (or either is NaN).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform inside the unit ball, surface included.
    Vector3 InsideUnitSphere();

    // The next raw 64 bits.
    std::uint64_t NextUInt64();

private:
    std::array<std::uint64_t, 4> state{};
};

} // namespace engine
