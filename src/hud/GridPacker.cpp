/*
 * Pack places the shown children and records which they were, the measures used and the children
 * version. LateUpdate tests these from the cheapest up and packs again only when the measures or
 * the shown children differ.
 */
#include "hud/GridPacker.h"

#include "engine/core/SceneObject.h"

namespace {

bool Shown(const engine::SceneObject& child) {
    return child.ActiveSelf() && !child.IsDestroyed();
}

} // namespace

void GridPacker::Pack() {
    packed.clear();
    packedWith = Current();
    packedVersion = Object().ChildrenVersion();
    everPacked = true;
    int index = 0;
    // Zero or negative columns count as one, since the index is divided by this number.
    const int columns = Columns > 0 ? Columns : 1;
    for (const auto& child : Object().Children()) {
        if (!Shown(*child)) {
            continue;
        }
        packed.push_back(child.get());
        engine::Transform& t = child->GetTransform();
        t.AnchorMin = engine::Vector2{0.0f, 0.0f};
        t.AnchorMax = engine::Vector2{0.0f, 0.0f};
        t.Pivot = engine::Vector2{0.0f, 0.0f};
        t.SizeDelta = engine::Vector2{CellWidth, CellHeight};
        // With the default measures, index 7 falls in column 1 of row 1: x = 8 + 178 = 186 and y =
        // 4 + 100 = 104. Rows are half a gap apart, columns a full one.
        t.AnchoredPosition = engine::Vector2{Gap + (index % columns) * (CellWidth + Gap),
                                             Top + static_cast<float>(index / columns) * (CellHeight + Gap * 0.5f)};
        ++index;
    }
}

bool GridPacker::ShownChanged() const {
    std::size_t at = 0;
    for (const auto& child : Object().Children()) {
        if (!Shown(*child)) {
            continue;
        }
        // The size test comes first and guards the index when more children are shown than before.
        // The stored pointers are compared and not followed, as such a child may be gone by now.
        if (at == packed.size() || packed[at] != child.get()) {
            return true;
        }
        ++at;
    }
    return at != packed.size();
}

void GridPacker::LateUpdate() {
    if (everPacked && packedWith == Current()) {
        // The children are compared only when something about them changed since they were last looked at.
        const std::uint64_t version = Object().ChildrenVersion();
        if (version == packedVersion) {
            return;
        }
        if (!ShownChanged()) {
            // Remembering the new version spares the same comparison on the next frame.
            packedVersion = version;
            return;
        }
    }
    Pack();
}
