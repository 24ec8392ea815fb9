#include "engine/ui/DrawListBuilder.h"

#include <cmath>
#include <vector>

#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

namespace {

// Where an object's rectangle is in window pixels, and the shift that puts it on whole ones.
struct Placed {
    const SceneObject* Object = nullptr;
    Vector2 At;
    Vector2 Shift;
};

// The shift that puts `at` (window pixels) on the whole pixel its parent landed on plus its offset from the parent
// rounded. The offset is rounded on its own, so that an offset of half a pixel rounds the same way wherever the
// parent is. Down a tree the shifts could pile up, so where the object would be more than a whole pixel from its
// own place it is rounded on its own instead: its top-left corner then never lands more than a pixel from where
// plain rounding puts it. (A parent half a pixel up and a child half a pixel up from it are a whole pixel up, and
// common at half scale, so a whole pixel is still followed.)
float ShiftOf(float at, const Placed* parent, float parentAt, float parentShift) {
    if (!std::isfinite(at) || std::fabs(at) > 1.0e7f) {
        return 0.0f;
    }
    const float own = std::nearbyint(at) - at;
    if (!parent) {
        return own;
    }
    // The offset comes out of float sums with noise in its last bits, and half a pixel is a common offset (an odd
    // reference offset at half scale): it is taken to a 1/256 pixel first and rounded half up, so that the noise of
    // one frame or the next cannot round it differently.
    const float offset = at - parentAt;
    const float whole = std::floor(std::nearbyint(offset * 256.0f) / 256.0f + 0.5f);
    const float along = parentShift + (whole - offset);
    return std::fabs(along) <= 1.0f ? along : own;
}

} // namespace

void DrawListBuilder::Build(World& world, DrawList& out) {
    out.Clear();
    const SpriteAtlas& atlas = world.State<SpriteAtlas>();
    out.Atlas = &atlas;
    out.AtlasRevision = atlas.Revision();
    const ScreenInfo& screen = world.State<ScreenInfo>();
    // The walk visits parents before children, depth first: the ancestors of the object visited are the stack.
    std::vector<Placed> ancestors;
    CanvasWalker::Walk(world, [&](const CanvasNode& node) {
        const SceneObject* parent = node.Object->Parent();
        while (!ancestors.empty() && ancestors.back().Object != parent) {
            ancestors.pop_back();
        }
        const Placed* up = ancestors.empty() ? nullptr : &ancestors.back();
        const Vector2 at = screen.ReferenceToWindow(Vector2{node.WorldRect.X, node.WorldRect.Y});
        const Vector2 shift =
            up ? Vector2{ShiftOf(at.X, up, up->At.X, up->Shift.X), ShiftOf(at.Y, up, up->At.Y, up->Shift.Y)}
               : Vector2{ShiftOf(at.X, nullptr, 0.0f, 0.0f), ShiftOf(at.Y, nullptr, 0.0f, 0.0f)};
        ancestors.push_back(Placed{node.Object, at, shift});
        if (node.Alpha <= 0.0f) {
            return;
        }
        const std::size_t first = out.Commands.size();
        for (const auto& c : node.Object->Components()) {
            const Graphic* g = c->AsGraphic();
            if (g && g->IsActiveAndEnabled()) {
                g->Emit(node, atlas, out);
            }
        }
        for (std::size_t i = first; i < out.Commands.size(); ++i) {
            out.Commands[i].PixelShift = shift;
        }
    });
}

DrawList DrawListBuilder::Build(World& world) {
    DrawList out;
    Build(world, out);
    return out;
}

} // namespace engine
