#pragma once

#include <functional>

#include "engine/core/World.h"
#include "engine/ui/CanvasNode.h"

namespace engine {

// Visits every active object of the active scene and then of the persistent root, parents before children and
// earlier siblings before later ones: the draw order. Later visits are drawn on top and win hit tests.
// Scene roots themselves are not visited; their rectangle is the canvas.
class CanvasWalker {
public:
    static void Walk(World& world, const std::function<void(const CanvasNode&)>& visit);
};

} // namespace engine
