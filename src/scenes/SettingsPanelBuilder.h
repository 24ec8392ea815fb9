#pragma once

namespace engine {
class SceneObject;
}

// The settings panel "PanelSettings" (hidden at first): the four on/off rows, the privacy and store links, the
// promo-code entry, the version line that counts towards the developer panel, and the developer panel itself.
class SettingsPanelBuilder {
public:
    static void Build(engine::SceneObject& canvas);
};
