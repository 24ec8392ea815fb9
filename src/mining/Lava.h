#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// A plane of flowing lava: its texture offset moves by Speed per second of frame time. The offset moves the
// plane's picture inside the plane, wrapping at one picture size.
class Lava : public engine::Component {
public:
    engine::Vector2 Speed{0.05f, 0.02f};
    engine::Vector2 Offset{0.0f, 0.0f};
    // The picture that flows, a child of the plane (none: the offset only accumulates).
    engine::SceneObject* Surface = nullptr;
    // Height in the column, in blocks, of the plane's top edge.
    double PositionY = 0.0;

    void Update() override;
};
