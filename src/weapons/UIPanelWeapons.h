#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}
class UIPanelCharacters;
class UIPanelPortal;

// The weapons container: the weapon panel and the portal side by side, one shown at a time. The first visit leads
// to the portal, where the free first draw waits. Closing the panel shown closes the container.
class UIPanelWeapons : public engine::Component {
public:
    UIPanelCharacters* Characters = nullptr;
    UIPanelPortal* Portal = nullptr;

    static UIPanelWeapons& Build(engine::SceneObject& canvas);

    void ShowWeapons();
    void ShowPortal();

    void OnEnable() override;
    void LateUpdate() override;
};
