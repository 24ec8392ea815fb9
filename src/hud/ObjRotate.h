#pragma once

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

// Turns its element steadily and makes its group breathe between transparent and opaque.
class ObjRotate : public engine::Component {
public:
    float RotateSpeed = 30.0f; // degrees per second
    float AlphaSpeed = 2.0f;   // radians per second
    engine::CanvasGroup* Group = nullptr;

    void Update() override;

private:
    float angle = 0.0f;
    float phase = 0.0f;
};
