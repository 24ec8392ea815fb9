#pragma once

namespace engine {
class SceneObject;
}
class Gift;

// The gold and gem gift popups and the timers that offer them through the main screen's gift buttons.
class GiftsBuilder {
public:
    static void Build(engine::SceneObject& canvas);
    // One popup, hidden, named `name` under the canvas.
    static Gift& BuildPopup(engine::SceneObject& canvas, const char* name, bool gems);
};
