#pragma once

#include "engine/core/World.h"
#include "mining/MultType.h"

// The archaeologist list's buy mode, apart from the heroes' one. World-wide so it outlives the scene reload of an
// evacuation; never stored, so a new start begins at x1.
struct PrestigeUpgradesMultState {
    MultType Type = MultType::x1;

    static PrestigeUpgradesMultState& Get() { return engine::World::Current().State<PrestigeUpgradesMultState>(); }
};
