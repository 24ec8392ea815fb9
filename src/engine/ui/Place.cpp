/*
 * Each helper turns a simple placement into anchors, pivot, position and size delta, and Set
 * writes them all, so nothing of an earlier placement remains in those fields.
 */
#include "engine/ui/Place.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

void Set(SceneObject& obj, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    auto& t = obj.GetTransform();
    t.AnchorMin = anchorMin;
    t.AnchorMax = anchorMax;
    t.Pivot = pivot;
    t.AnchoredPosition = position;
    t.SizeDelta = size;
}

} // namespace

void Place::TopLeft(SceneObject& obj, float x, float y, float width, float height) {
    Set(obj, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {width, height});
}

void Place::TopRight(SceneObject& obj, float x, float y, float width, float height) {
    // x is an inset from the right edge, hence the minus.
    Set(obj, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-x, y}, {width, height});
}

void Place::Centred(SceneObject& obj, float y, float width, float height) {
    Set(obj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {width, height});
}

void Place::Stretch(SceneObject& obj, float left, float top, float right, float bottom) {
    // The size delta is relative to the stretched anchors: margins of 10 and 20 give -30.
    Set(obj, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {left, top}, {-(left + right), -(top + bottom)});
}

void Place::Band(SceneObject& obj, float y, float height, float side) {
    // A side of 15 gives -30, split evenly by the centred pivot.
    Set(obj, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, {-2.0f * side, height});
}

} // namespace engine
