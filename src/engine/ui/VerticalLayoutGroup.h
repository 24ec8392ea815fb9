#pragma once

#include "engine/core/Component.h"

namespace engine {

// Stacks the active children of its object from the top, in sibling order, each at its own height (SizeDelta.Y)
// and stretched to the width between the paddings. With FitHeight the object's height becomes the stack's, so a
// ScrollRect's content grows with its rows. Laid out after every frame's updates, or at once with Rebuild.
class VerticalLayoutGroup : public Component {
public:
    float Spacing = 0.0f;
    float PaddingTop = 0.0f;
    float PaddingBottom = 0.0f;
    float PaddingLeft = 0.0f;
    float PaddingRight = 0.0f;
    bool ControlChildWidth = true;
    bool FitHeight = true;

    void Rebuild();
    void LateUpdate() override { Rebuild(); }
};

} // namespace engine
