#include "engine/random/RandomStream.h"

#include <cmath>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

void RandomStream::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (std::uint64_t& word : state) {
        word = SplitMix64(x);
    }
}

std::uint64_t RandomStream::NextUInt64() {
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Lemire's multiply-and-reject: the high half of x × span is uniform once the low half clears the threshold.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    const std::uint64_t threshold = (0 - span) % span;
    for (;;) {
        const unsigned __int128 product = static_cast<unsigned __int128>(NextUInt64()) * span;
        if (static_cast<std::uint64_t>(product) >= threshold) {
            return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(product >> 64));
        }
    }
}

float RandomStream::Value() {
    // 2^24 evenly spaced values from 0 to 1 inclusive, each exact in single precision.
    return static_cast<float>(NextUInt64() >> 40) / 16777215.0f;
}

float RandomStream::Range(float min, float max) {
    if (!(max > min)) {
        return min;
    }
    const float t = Value();
    const float result = min + (max - min) * t;
    // Rounding of the product, or an infinite width, must not take the result out of the closed range.
    if (std::isnan(result) || result < min) {
        return min;
    }
    return result > max ? max : result;
}

Vector3 RandomStream::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.X * p.X + p.Y * p.Y + p.Z * p.Z <= 1.0f) {
            return p;
        }
    }
}

} // namespace engine
