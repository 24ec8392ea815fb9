#pragma once

#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"

namespace engine {
class RandomStream;
}
struct ProgressGame;

// The forge raises a pickaxe skin from level 0 to 30; each try succeeds with a chance that falls with the level.
// Tries cost nothing, so they are spaced: one every TryIntervalHours on the game clock, kept in the record so
// that neither an evacuation nor a restart hands out an extra try.
class PickaxeForge {
public:
    static constexpr std::int32_t MaxLevel = 30;
    static constexpr double TryIntervalHours = 2.0;

    enum class TryResult { NotAllowed, Success, Fail };

    // The chance of a try at a level; 0 at the maximum and beyond.
    static float SuccessForgeChance(std::int32_t level);
    // "Upgrade chance: 45%", or "0.5%" where the whole percent would read 0.
    static std::string ChanceText(std::int32_t level);
    // The forge's lines: the DPS gain, the next level's gain in green below the maximum, then the item's lines.
    static std::string Description(int index, std::int32_t level);
    // The colour band of a level, as a quality tier: 0 up to 4, 1 from 5, … 4 from 20.
    static int LevelTier(std::int32_t level);

    // The moment the next try becomes possible; in the past when one may be made now.
    static engine::DateTime NextTryAt(const ProgressGame& game, engine::DateTime now);
    static bool CanTry(const ProgressGame& game, int index, engine::DateTime now);
    // One try on an owned pickaxe skin below the maximum, r drawn from 0 to 1 inclusive.
    static TryResult Try(ProgressGame& game, int index, engine::RandomStream& random, engine::DateTime now);
};
