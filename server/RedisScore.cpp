/*
 * Packs score and ordinal into one double, and recovers the score alone.
 */
#include "RedisScore.h"

#include <algorithm>
#include <cmath>

double RedisScore::Encode(std::int32_t score, std::int64_t ordinal) {
    // Ordinal 0 would add a whole TieRange and decode as score + 1.
    const auto clamped = std::clamp<std::int64_t>(ordinal, 1, TieRange);
    return static_cast<double>(static_cast<std::int64_t>(score) * TieRange + (TieRange - clamped));
}

std::int32_t RedisScore::Decode(double encoded) {
    return static_cast<std::int32_t>(std::floor(encoded / static_cast<double>(TieRange)));
}
