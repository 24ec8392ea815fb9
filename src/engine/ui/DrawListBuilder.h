#pragma once

#include "engine/core/World.h"
#include "engine/ui/DrawCommand.h"

namespace engine {

// Turns the shown scene into draw commands, back to front: the active scene, then the persistent root, each in
// tree order (CanvasWalker). Every enabled Graphic on an active object emits its commands with the alpha of its
// CanvasGroups and the clip of its scroll views; fully transparent and fully clipped ones emit nothing.
class DrawListBuilder {
public:
    static void Build(World& world, DrawList& out);
    static DrawList Build(World& world);
};

} // namespace engine
