#pragma once

#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Rotation2D.h"

namespace engine {

// What the canvas walk knows about one active object: where it is and what its ancestors impose on it.
struct CanvasNode {
    SceneObject* Object = nullptr;
    Rect LocalRect;    // in the parent's layout space
    LayoutFrame Frame; // the object's own frame (its scale included)
    Rect WorldRect;    // canvas space, rotation not applied
    // Product of the CanvasGroup alphas on the object and its ancestors.
    float Alpha = 1.0f;
    // False when a CanvasGroup on the object or an ancestor is not interactable.
    bool Interactable = true;
    // False when a CanvasGroup on the object or an ancestor does not block raycasts.
    bool BlocksRaycasts = true;
    // The visible area imposed by enclosing scroll views, in canvas space.
    std::optional<Rect> Clip;
    // Rotation of the object and its ancestors, each about its own pivot.
    Rotation2D Rotation;
    float RotationDegrees = 0.0f;
};

} // namespace engine
