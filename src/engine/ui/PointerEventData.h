#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// A pointer event in canvas reference pixels. Pointer 0 is the mouse; touches have their own ids.
struct PointerEventData {
    int PointerId = 0;
    Vector2 Position;
    Vector2 PressPosition;
    Vector2 Delta;            // movement since the previous event of this pointer
    float ScrollDelta = 0.0f; // wheel notches; positive moves towards the top of a list
};

} // namespace engine
