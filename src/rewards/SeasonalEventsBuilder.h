#pragma once

namespace engine {
class SceneObject;
}

// What the seasonal events put into the game scene: the Easter egg over the mine and the New Year exchanger and
// gift behind the main screen's New Year button.
class SeasonalEventsBuilder {
public:
    // The snow and the egg, over the mine and under every panel.
    static void Build(engine::SceneObject& canvas);
    static void BuildEaster(engine::SceneObject& canvas);
    // The New Year and Easter panels, opened by their main-screen buttons.
    static void BuildPanels(engine::SceneObject& canvas);
};
