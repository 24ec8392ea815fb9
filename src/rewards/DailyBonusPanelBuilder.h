#pragma once

namespace engine {
class SceneObject;
}

// The daily bonus calendar, opened by the main screen's daily bonus button.
class DailyBonusPanelBuilder {
public:
    static constexpr int Columns = 4;

    static void Build(engine::SceneObject& canvas);
};
