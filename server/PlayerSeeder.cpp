/*
 * Derives each player from index and seed alone and saves them in batches, so a repeated run with
 * the same arguments writes the same players.
 */
#include "PlayerSeeder.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double HighestSeedScore = 20000.0;

std::uint64_t Mix(std::uint64_t value) {
    // splitmix64: one independent draw per index, so a player's score does not depend on the batch size.
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

} // namespace

std::int32_t PlayerSeeder::ScoreOf(std::int64_t index, std::uint64_t seed) {
    // The shift leaves 53 bits, which a double holds exactly, so `unit` lies in [0, 1).
    const double unit = static_cast<double>(Mix(seed * 0x100000001b3ULL + static_cast<std::uint64_t>(index)) >> 11) /
                        static_cast<double>(std::uint64_t{1} << 53);
    // Spreads scores evenly by logarithm: `unit` 0 gives 1 and 0.5 gives 141, so about half the
    // players score 141 or less.
    return static_cast<std::int32_t>(std::floor(std::exp(unit * std::log(HighestSeedScore))));
}

void PlayerSeeder::Seed(LeaderboardBackend& backend, std::int64_t count, std::uint64_t seed, const Progress& progress) {
    constexpr std::int64_t Batch = 10000;
    std::vector<ScoreWrite> writes;
    for (std::int64_t start = 1; start <= count; start += Batch) {
        writes.clear();
        for (std::int64_t index = start; index < start + Batch && index <= count; ++index) {
            // Six digits, 100000 to 999999; names may repeat, device ids do not.
            const auto nameNumber =
                100000 + static_cast<std::int64_t>(Mix(seed + static_cast<std::uint64_t>(index)) % 900000);
            writes.push_back(ScoreWrite{"seed-" + std::to_string(index), "Player" + std::to_string(nameNumber),
                                        ScoreOf(index, seed)});
        }
        backend.SaveScores(writes);
        if (progress) {
            // A count of 25000 reports 10000, 20000, then 25000.
            progress(std::min(count, start + Batch - 1));
        }
    }
}
