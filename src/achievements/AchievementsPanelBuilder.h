#pragma once

namespace engine {
class SceneObject;
}

// The achievements panel, opened by the bottom bar's Awards button.
class AchievementsPanelBuilder {
public:
    static constexpr float RowHeight = 210.0f;

    static void Build(engine::SceneObject& canvas);
};
