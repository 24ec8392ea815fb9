#include "engine/ui/DrawListBuilder.h"

#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

void DrawListBuilder::Build(World& world, DrawList& out) {
    out.Clear();
    const SpriteAtlas& atlas = world.State<SpriteAtlas>();
    CanvasWalker::Walk(world, [&](const CanvasNode& node) {
        if (node.Alpha <= 0.0f) {
            return;
        }
        for (const auto& c : node.Object->Components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (g && g->IsActiveAndEnabled()) {
                g->Emit(node, atlas, out);
            }
        }
    });
}

DrawList DrawListBuilder::Build(World& world) {
    DrawList out;
    Build(world, out);
    return out;
}

} // namespace engine
