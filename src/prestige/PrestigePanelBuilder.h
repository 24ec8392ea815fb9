#pragma once

namespace engine {
class SceneObject;
}

// Builds the evacuation panel, the archaeologist list and, over the list, the hiring panel.
class PrestigePanelBuilder {
public:
    static void Build(engine::SceneObject& canvas);
};
