#pragma once

#include "LeaderboardBackend.h"

#include <cstdint>
#include <functional>

// Fills a backend with synthetic players for load tests: devices "seed-1" .. "seed-N", names "Player" + six
// digits, and scores spread as levels of a real game are (many low, few high), with plenty of ties.
class PlayerSeeder {
public:
    using Progress = std::function<void(std::int64_t done)>;

    static void Seed(LeaderboardBackend& backend, std::int64_t count, std::uint64_t seed = 1,
                     const Progress& progress = nullptr);
    // The score that Seed gives to the player with this 1-based index.
    static std::int32_t ScoreOf(std::int64_t index, std::uint64_t seed = 1);
};
