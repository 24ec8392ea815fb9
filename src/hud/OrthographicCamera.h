#pragma once

#include "engine/core/Component.h"

// The view of the mining world: half its visible height in world units. Drawing code scales the world by it.
class OrthographicCamera : public engine::Component {
public:
    float OrthographicSize = 8.0f;
};
