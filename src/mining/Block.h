#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}
class Game;

// One block of the column. Its hit points come from the run's current level when it becomes the active one;
// its looks from the level it shows.
class Block : public engine::Component {
public:
    static constexpr int CrackStages = 10;

    std::int32_t Level = 1;
    ::Game* Game = nullptr;
    // Change them through DoDamage, Setup and ReSetup, which the crack overlay follows.
    double HP = 0.0;
    double MaxHP = 0.0;
    // The boss look.
    engine::SceneObject* ObjTypePrimal = nullptr;
    // The ordinary looks; exactly one is shown on an ordinary block.
    std::vector<engine::SceneObject*> Types;
    // Crack overlays from light (0) to heavy (9).
    std::array<engine::SceneObject*, CrackStages> Damage{};
    // Height in the column, in blocks; the top of the column is the highest.
    double PositionY = 0.0;

    // Removes hit points, never below 0; at 0 the mining loop is asked to destroy the block.
    void DoDamage(double damage);
    // Full hit points for the run's current level.
    void Setup();
    // Recomputes MaxHP and lowers HP to it if higher: damage already dealt stays.
    void ReSetup();
    // Shows the boss look on a boss level and one random ordinary look otherwise.
    void SetLevel(std::int32_t level);
    void SetType();
    // Shows the crack overlay that matches the share of hit points left.
    void SetDamage();
    // The overlays a share of hit points shows, one bit per stage. Neighbouring ranges overlap by a hair at
    // their float-rounded edges, where two overlays show at once.
    static std::uint16_t CrackMaskFor(double fraction);

    void Update() override;

private:
    // The crack overlay is brought up to date on the Update pass; only the block being dug changes often, so
    // the others leave the update list until their hit points change.
    void HitPointsChanged();

    std::uint16_t shownCracks = 0xFFFF;
    // Most blocks of the column are not being dug: their share of hit points stands still between frames.
    double shownFraction = 0.0;
    bool fractionShown = false;
};
