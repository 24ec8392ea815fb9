#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasNode.h"
#include "engine/ui/Color.h"
#include "engine/ui/DrawCommand.h"

namespace engine {

class SpriteAtlas;

// Something drawn in its object's rectangle. A raycast target catches pointer presses over its rectangle.
class Graphic : public Component {
public:
    Graphic() { MarkGraphic(this); }

    engine::Color Color = engine::Color::White();
    bool RaycastTarget = true;
    // Set by selectables (a pressed Button darkens its graphic); multiplies Color when drawn.
    engine::Color StateTint = engine::Color::White();

    // Color * StateTint with the enclosing groups' alpha.
    engine::Color DrawColor(const CanvasNode& node) const {
        engine::Color c = Color * StateTint;
        c.A *= node.Alpha;
        return c;
    }
    // Appends this graphic's commands for the node it sits on.
    virtual void Emit(const CanvasNode& node, const SpriteAtlas& atlas, DrawList& out) const = 0;
};

} // namespace engine
