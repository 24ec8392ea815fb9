#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/ui/ScreenInfo.h"

namespace engine {

Rect RectTransform::LocalRect(const Transform& t, const Rect& parent) {
    float minX = parent.X + parent.Width * t.AnchorMin.X;
    float minY = parent.Y + parent.Height * t.AnchorMin.Y;
    float maxX = parent.X + parent.Width * t.AnchorMax.X;
    float maxY = parent.Y + parent.Height * t.AnchorMax.Y;
    float width = (maxX - minX) + t.SizeDelta.X;
    float height = (maxY - minY) + t.SizeDelta.Y;
    // The anchor reference point is the pivot's share of the anchor stretch.
    float pivotX = minX + (maxX - minX) * t.Pivot.X + t.AnchoredPosition.X;
    float pivotY = minY + (maxY - minY) * t.Pivot.Y + t.AnchoredPosition.Y;
    return Rect{pivotX - width * t.Pivot.X, pivotY - height * t.Pivot.Y, width, height};
}

Vector2 RectTransform::PivotPoint(const Transform& t, const Rect& r) {
    return Vector2{r.X + r.Width * t.Pivot.X, r.Y + r.Height * t.Pivot.Y};
}

LayoutFrame RectTransform::OwnFrame(const LayoutFrame& parentFrame, const Transform& t, const Rect& localRect) {
    // child(x) = parent(p + (x - p) * s) = parent(x * s + p * (1 - s))
    Vector2 p = PivotPoint(t, localRect);
    Vector2 s = t.LocalScale;
    LayoutFrame out;
    out.Scale = Vector2{parentFrame.Scale.X * s.X, parentFrame.Scale.Y * s.Y};
    Vector2 shift{p.X * (1.0f - s.X), p.Y * (1.0f - s.Y)};
    out.Offset = parentFrame.Apply(shift);
    return out;
}

namespace {

// From the root down, without a list of the objects on the way: layout runs many times a frame.
void ResolveDown(const SceneObject& object, const Rect& canvas, LayoutFrame& frame, Rect& localRect) {
    const SceneObject* parent = object.Parent();
    if (!parent) {
        // A root's own transform places nothing: its rectangle is the canvas.
        frame = LayoutFrame{};
        localRect = canvas;
        return;
    }
    ResolveDown(*parent, canvas, frame, localRect);
    const Transform& t = object.GetTransform();
    localRect = RectTransform::LocalRect(t, localRect);
    frame = RectTransform::OwnFrame(frame, t, localRect);
}

} // namespace

void RectTransform::Resolve(const SceneObject& object, const Rect& canvas, LayoutFrame& frame, Rect& localRect) {
    ResolveDown(object, canvas, frame, localRect);
}

Rect RectTransform::WorldRectIn(const Transform& t, const LayoutFrame& parentFrame, const Rect& parentLocalRect) {
    const Rect local = LocalRect(t, parentLocalRect);
    return OwnFrame(parentFrame, t, local).Apply(local);
}

Rect RectTransform::WorldRect(const SceneObject& object, const Rect& canvas) {
    LayoutFrame frame;
    Rect local;
    Resolve(object, canvas, frame, local);
    return frame.Apply(local);
}

Rect RectTransform::WorldRect(const SceneObject& object) {
    return WorldRect(object, object.GetWorld().State<ScreenInfo>().CanvasRect());
}

} // namespace engine
