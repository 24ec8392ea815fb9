#pragma once

namespace engine {
class SceneObject;
}

// Builds the roster panel "PanelMercenaries" with its help page and its dialogs (hire, bury or discard, revive,
// quest choice) under the canvas.
class MercenariesPanelBuilder {
public:
    static constexpr const char* PanelName = "PanelMercenaries";
    static void Build(engine::SceneObject& canvas);
};
