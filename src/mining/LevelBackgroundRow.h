#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

// One line of the rock behind the column: its objects (ores, roots, stones) each show with a fixed chance, and a
// gap may be patched with a random filler.
class LevelBackgroundRow : public engine::Component {
public:
    static constexpr int ObjectPercent = 86;

    std::vector<engine::SceneObject*> Objects;
    std::vector<engine::SceneObject*> Fillers;
    // Height in the column, in blocks.
    double PositionY = 0.0;

    void OnEnable() override;
};
