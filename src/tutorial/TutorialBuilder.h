#pragma once

namespace engine {
class SceneObject;
}

// Builds the lessons' text panel, click lock and highlight under the canvas, and the tutorial manager.
class TutorialBuilder {
public:
    static void Build(engine::SceneObject& canvas);
};
