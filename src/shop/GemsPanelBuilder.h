#pragma once

namespace engine {
class SceneObject;
}

// Builds the gem-use panel ("PanelGemsUsage") under the canvas, hidden.
class GemsPanelBuilder {
public:
    static engine::SceneObject& Build(engine::SceneObject& canvas);
};
