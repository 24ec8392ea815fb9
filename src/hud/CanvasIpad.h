#pragma once

#include "engine/core/Component.h"

class CanvasScaler;

// Wider screens (width / height at least 0.66) lean the canvas towards its reference width.
class CanvasIpad : public engine::Component {
public:
    CanvasScaler* Scaler = nullptr;

    static float MatchFor(double widthOverHeight);
    void OnEnable() override;
};
