#pragma once

#include "common/SoundEffect.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"

// A short sound asked for by a rule that knows nothing of the audio (a purchase in the hero list, say). The
// audio manager listens and plays it under the player's sound setting. World-wide.
struct SoundCue {
    engine::Signal<SoundEffect> OnPlay;

    static SoundCue& Get() { return engine::World::Current().State<SoundCue>(); }
    static void Play(SoundEffect effect) { Get().OnPlay.Emit(effect); }
};
