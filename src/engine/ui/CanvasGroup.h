#pragma once

#include "engine/core/Component.h"
#include "engine/core/WatchedFlag.h"

namespace engine {

class SceneObject;

// Settings for an object and everything under it: the alpha multiplies down the tree, a non-interactable group
// disables every button and input under it (presses on them are still caught), and a group that does not block
// raycasts lets presses through to whatever lies behind.
class CanvasGroup final : public Component {
    void Changed(); // tells the components at and below the object

public:
    float Alpha = 1.0f;
    WatchedFlag<CanvasGroup, &CanvasGroup::Changed> Interactable{*this, true};
    bool BlocksRaycasts = true;
    // Starts a fresh chain: the groups above this one no longer apply.
    WatchedFlag<CanvasGroup, &CanvasGroup::Changed> IgnoreParentGroups{*this, false};

    // True when no enabled group on the object or its ancestors forbids interaction.
    static bool AllowsInteraction(const SceneObject& object);

    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }
};

} // namespace engine
