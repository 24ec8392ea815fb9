#include "hud/ObjRotate.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

void ObjRotate::Update() {
    const float dt = GetWorld().Time().DeltaTime;
    angle += RotateSpeed * dt;
    // Kept in one turn so that a long session does not lose float precision.
    angle = std::fmod(angle, 360.0f);
    Object().GetTransform().Rotation = angle;
    phase += AlphaSpeed * dt;
    phase = std::fmod(phase, 6.28318530718f);
    if (Group) {
        Group->Alpha = (std::sin(phase) + 1.0f) * 0.5f;
    }
}
