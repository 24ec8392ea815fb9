#pragma once

#include "engine/core/World.h"
#include "mining/MultType.h"

// The hero buy mode in use. World-wide so it outlives scene loads; never stored, so a new start begins at x1.
struct UpgradesMultState {
    MultType Type = MultType::x1;

    static UpgradesMultState& Get() { return engine::World::Current().State<UpgradesMultState>(); }
};
