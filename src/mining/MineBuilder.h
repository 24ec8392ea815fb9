#pragma once

namespace engine {
class SceneObject;
}

// The mining area "Mine": the rock background with its lava, the column Block_0 … Block_11, the character and
// the 41 hero figures Digger_2 … Digger_42, wired into the scene's mining component.
class MineBuilder {
public:
    static constexpr int OrdinaryLooks = 6;
    static constexpr int RockRows = 20;
    static constexpr int SurfaceLines = 5;
    static constexpr int ObjectsPerRow = 5;

    static engine::SceneObject& Build(engine::SceneObject& canvas);
};
