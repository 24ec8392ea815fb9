#include "mining/Lava.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void Lava::Update() {
    const float dt = GetWorld().Time().DeltaTime;
    // Wraps at one picture; below one, fmod would give the same number, so it is spared on most frames.
    const auto wrap = [](float x) { return x < 1.0f && x > -1.0f ? x : std::fmod(x, 1.0f); };
    Offset.X = wrap(Offset.X + Speed.X * dt);
    Offset.Y = wrap(Offset.Y + Speed.Y * dt);
    if (Surface) {
        const auto& size = Object().GetTransform().SizeDelta;
        // The picture is twice the plane so a shift of up to one picture never shows an edge.
        Surface->GetTransform().AnchoredPosition = {-Offset.X * size.X * 0.5f, -Offset.Y * size.Y * 0.5f};
    }
}
