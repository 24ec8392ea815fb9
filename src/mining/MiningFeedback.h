#pragma once

#include <functional>

#include "engine/core/Vector2.h"
#include "engine/core/World.h"

namespace engine {
class SceneObject;
}

// What the mining loop reports for the player to see: damage numbers, reward numbers over the column and the
// candy of the New Year event. The effects layer listens; the loop only says what happened and where. The
// loop calls the numbers only while combat text is on.
struct MiningFeedback {
    // A tap's damage; the point is the touch point of a manual tap and the screen centre for an automatic one.
    std::function<void(double damage, bool manual, bool critical, engine::Vector2 point)> TapDamage;
    // Gold of a destroyed block, shown at `offset` from the column's top.
    std::function<void(double gold, engine::Vector2 offset)> BlockGold;
    // Prestige points of a destroyed boss block.
    std::function<void(double points, engine::Vector2 offset)> PrestigePoints;
    // One candy of the New Year event.
    std::function<void(engine::Vector2 offset)> Candy;
    // The candy's particle over the block it came from, for CandyParticleSeconds; called while animations are on.
    std::function<void(engine::SceneObject& block, float seconds)> CandyParticle;
    static constexpr float CandyParticleSeconds = 5.0f;

    static MiningFeedback& Get() { return engine::World::Current().State<MiningFeedback>(); }
};
