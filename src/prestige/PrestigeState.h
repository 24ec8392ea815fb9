#pragma once

#include "engine/core/World.h"

// What the evacuation remembers across the scene reload it ends with. World-wide and never stored: a new start
// of the game begins with both false.
struct PrestigeState {
    // True from the player's first evacuation ever until the next evacuation or the next start, so that the
    // reloaded scene can introduce the archaeologists.
    bool FIRST_PRESTIGE = false;
    // The first evacuation reaches the analytics funnel at most once per start, even after a progress wipe.
    bool PrestigeDoneLogged = false;

    static PrestigeState& Get() { return engine::World::Current().State<PrestigeState>(); }
};
