/*
 * Walks the canvas nodes and collects those under a point that carry a raycast-target graphic,
 * topmost first.
 */
#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"

namespace engine {

std::vector<RaycastHit> UIRaycaster::RaycastAll(World& world, Vector2 point) {
    std::vector<RaycastHit> hits;
    CanvasWalker::Walk(world, [&](const CanvasNode& node) {
        if (!node.BlocksRaycasts || !node.WorldRect.Contains(point) || (node.Clip && !node.Clip->Contains(point))) {
            return;
        }
        for (const auto& c : node.Object->Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->RaycastTarget && g->IsActiveAndEnabled()) {
                // One hit per object is enough, however many of its graphics qualify.
                hits.push_back(RaycastHit{node.Object, g});
                break;
            }
        }
    });
    // The walk meets nodes in drawing order, so reversing puts the last drawn first, where Topmost
    // takes it.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

SceneObject* UIRaycaster::Topmost(World& world, Vector2 point) {
    auto hits = RaycastAll(world, point);
    return hits.empty() ? nullptr : hits.front().Object;
}

} // namespace engine
