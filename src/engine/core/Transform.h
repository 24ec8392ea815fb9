#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// Placement of a scene object inside its parent's rectangle, in reference pixels (1080x1920 portrait), y down.
// Anchors and pivot are fractions of the parent's and the object's own rectangle.
struct Transform {
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition{0.0f, 0.0f};
    Vector2 SizeDelta{100.0f, 100.0f};
    Vector2 LocalScale{1.0f, 1.0f};
    float Rotation = 0.0f; // degrees, clockwise
};

} // namespace engine
