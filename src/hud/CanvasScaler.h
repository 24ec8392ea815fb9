#pragma once

#include "engine/core/Component.h"

// How a canvas follows the window: 0 keeps the reference width, 1 the reference height, values between blend.
class CanvasScaler : public engine::Component {
public:
    float MatchWidthOrHeight = 0.5f;
};
