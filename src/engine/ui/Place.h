#pragma once

namespace engine {

class SceneObject;

// Sets an object's rectangle in its parent, in reference pixels with y down. Builders of panels lay out their
// widgets with these, so each layout rule is written once.
class Place {
public:
    // A box at (x, y) from the parent's top-left corner.
    static void TopLeft(SceneObject& obj, float x, float y, float width, float height);
    // A box at (x, y) from the parent's top-right corner, x measured leftwards to the box's right edge.
    static void TopRight(SceneObject& obj, float x, float y, float width, float height);
    // A box centred in the parent, moved down by y.
    static void Centred(SceneObject& obj, float y, float width, float height);
    // The parent's rectangle, inset by the given margins.
    static void Stretch(SceneObject& obj, float left, float top, float right, float bottom);
    // A full-width band at y from the parent's top, inset by `side` on both sides.
    static void Band(SceneObject& obj, float y, float height, float side);
};

} // namespace engine
