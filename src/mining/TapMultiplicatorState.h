#pragma once

#include <cstdint>

#include "engine/core/World.h"

// The character's share of the DPS added to a tap, in percent. World-wide: it is written whenever the character's
// damage is computed and set back to 1 by a prestige; 1 until the first computation.
struct TapMultiplicatorState {
    std::int32_t TapMultiplicatorDps = 1;

    static TapMultiplicatorState& Get() { return engine::World::Current().State<TapMultiplicatorState>(); }
};
