#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class SceneObject;
} // namespace engine

// The click lock and highlight of a lesson. While shown, it shades and blocks the whole screen except the target
// control, which it rings with a pulsing frame; without a target it blocks everything. It follows the target
// every frame, so a list that scrolls or a panel that opens keeps the hole in the right place.
class TutorialFocus : public engine::Component {
public:
    // The four shades around the hole, in the order top, bottom, left, right; and the ring.
    engine::SceneObject* Shades[4] = {};
    engine::Image* Ring = nullptr;
    engine::SceneObject* Target = nullptr;

    void SetTarget(engine::SceneObject* target);
    void LateUpdate() override;

private:
    float pulse = 0.0f;
};
