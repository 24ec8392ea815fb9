#pragma once

#include "engine/core/Signal.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"

namespace engine {
class SceneObject;
}

// What the mining loop reports for the player to see: damage numbers, reward numbers over the column and the
// candy of the New Year event. The effects layer listens, holding a token it lets go in OnDisable; the loop only
// says what happened and where. The loop reports the numbers only while combat text is on.
struct MiningFeedback {
    // A tap's damage; the point is the touch point of a manual tap and the screen centre for an automatic one.
    using TapDamageSignal = engine::Signal<double, bool, bool, engine::Vector2>;
    // An amount (gold of a destroyed block, prestige points of a boss) shown at an offset from the column's top.
    using AmountSignal = engine::Signal<double, engine::Vector2>;
    using CandySignal = engine::Signal<engine::Vector2>;
    // The candy's particle over the block it came from, for CandyParticleSeconds.
    using CandyParticleSignal = engine::Signal<engine::SceneObject&, float>;

    TapDamageSignal TapDamage;
    AmountSignal BlockGold;
    AmountSignal PrestigePoints;
    // One candy of the New Year event.
    CandySignal Candy;
    // Reported while animations are on.
    CandyParticleSignal CandyParticle;
    static constexpr float CandyParticleSeconds = 5.0f;

    static MiningFeedback& Get() { return engine::World::Current().State<MiningFeedback>(); }
};
