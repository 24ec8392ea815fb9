/*
 * Places the active children below one another by accumulating y, then writes the total height
 * back to the object itself.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

void VerticalLayoutGroup::Rebuild() {
    SceneObject& self = Object();
    float y = PaddingTop;
    bool first = true;
    for (const auto& child : self.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) {
            continue;
        }
        if (!first) {
            y += Spacing;
        }
        first = false;
        Transform& t = child->GetTransform();
        t.AnchorMin.Y = 0.0f;
        t.AnchorMax.Y = 0.0f;
        t.Pivot.Y = 0.0f;
        t.AnchoredPosition.Y = y;
        if (ControlChildWidth) {
            t.AnchorMin.X = 0.0f;
            t.AnchorMax.X = 1.0f;
            // With the anchors at both sides, this is relative to the parent's width. Paddings of
            // 10 and 20 give -30, and a pivot of 0.5 then gives position 10 - 15 = -5.
            t.SizeDelta.X = -(PaddingLeft + PaddingRight);
            // Puts the left edge at PaddingLeft whatever the child's pivot.
            t.AnchoredPosition.X = PaddingLeft - (PaddingLeft + PaddingRight) * t.Pivot.X;
        }
        y += t.SizeDelta.Y;
    }
    y += PaddingBottom;
    Transform& own = self.GetTransform();
    // With split vertical anchors SizeDelta.Y would not be the height itself, so it is left alone.
    if (FitHeight && own.AnchorMin.Y == own.AnchorMax.Y) {
        own.SizeDelta.Y = y;
    }
}

} // namespace engine
