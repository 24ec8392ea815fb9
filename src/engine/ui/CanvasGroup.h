#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// Settings for an object and everything under it: the alpha multiplies down the tree, a non-interactable group
// disables every button and input under it (presses on them are still caught), and a group that does not block
// raycasts lets presses through to whatever lies behind.
class CanvasGroup final : public Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    // Starts a fresh chain: the groups above this one no longer apply.
    bool IgnoreParentGroups = false;

    // True when no enabled group on the object or its ancestors forbids interaction.
    static bool AllowsInteraction(const SceneObject& object);
};

} // namespace engine
