#pragma once

namespace engine {
class SceneObject;
}

// The bar of feature buttons under the mining area, two rows of six, with the progression gate that unlocks
// them and the switch that opens their panels.
class BottomBarBuilder {
public:
    static constexpr float Height = 200.0f;
    static constexpr int Columns = 6;

    static void Build(engine::SceneObject& canvas);
};
