#include "mining/Lava.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void Lava::Update() {
    const float dt = GetWorld().Time().DeltaTime;
    Offset.X = std::fmod(Offset.X + Speed.X * dt, 1.0f);
    Offset.Y = std::fmod(Offset.Y + Speed.Y * dt, 1.0f);
    if (Surface) {
        const auto& size = Object().GetTransform().SizeDelta;
        // The picture is twice the plane so a shift of up to one picture never shows an edge.
        Surface->GetTransform().AnchoredPosition = {-Offset.X * size.X * 0.5f, -Offset.Y * size.Y * 0.5f};
    }
}
