#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Rect.h"

namespace engine {

// Layout math of scene objects. An object's rectangle is placed inside its parent's rectangle by its Transform:
// the anchors pick a point or a stretch of the parent, SizeDelta adds to the stretched size, the pivot is the
// point of the object that sits AnchoredPosition away from the anchor point, and LocalScale scales the object
// and its children about the pivot. A scene root's rectangle is the canvas.
class RectTransform {
public:
    // The rectangle of `t` in its parent's layout space, given the parent's rectangle in that same space.
    static Rect LocalRect(const Transform& t, const Rect& parentRect);
    // The pivot point of a rectangle computed by LocalRect.
    static Vector2 PivotPoint(const Transform& t, const Rect& localRect);
    // The object's own frame: its parent's frame scaled about the object's pivot. The object's canvas rectangle
    // is this frame applied to its local rectangle, and its children's local rectangles live in this frame.
    static LayoutFrame OwnFrame(const LayoutFrame& parentFrame, const Transform& t, const Rect& localRect);

    // The object's rectangle in canvas space; `canvas` is the rectangle of the scene root.
    static Rect WorldRect(const SceneObject& object, const Rect& canvas);
    // The same, with the canvas of the object's World (World::State<ScreenInfo>()).
    static Rect WorldRect(const SceneObject& object);
    // The object's own frame and its local rectangle.
    static void Resolve(const SceneObject& object, const Rect& canvas, LayoutFrame& frame, Rect& localRect);
    // The canvas rectangle of an object with transform `t` whose parent resolved to the given frame and local
    // rectangle: the same as WorldRect, for many children of one parent at the cost of one.
    static Rect WorldRectIn(const Transform& t, const LayoutFrame& parentFrame, const Rect& parentLocalRect);

    static bool Hit(const Rect& worldRect, Vector2 canvasPoint) { return worldRect.Contains(canvasPoint); }
};

} // namespace engine
