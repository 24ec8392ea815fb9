#pragma once

#include "engine/core/Signal.h"
#include "engine/core/World.h"

// Changes of the character's look that decorations follow. World-wide; listeners hold the token they get from
// Connect and release it in OnDisable, so nothing here outlives the scene's components.
struct SkinEvents {
    // Raised after every refresh of the character: its look, its rig or the weapon in its hand.
    engine::Signal<> OnCharacterSkinChanged;

    static SkinEvents& Get() { return engine::World::Current().State<SkinEvents>(); }
};
