#include "hud/GridPacker.h"

#include "engine/core/SceneObject.h"

void GridPacker::Pack() {
    int index = 0;
    const int columns = Columns > 0 ? Columns : 1;
    for (const auto& child : Object().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) {
            continue;
        }
        engine::Transform& t = child->GetTransform();
        t.AnchorMin = engine::Vector2{0.0f, 0.0f};
        t.AnchorMax = engine::Vector2{0.0f, 0.0f};
        t.Pivot = engine::Vector2{0.0f, 0.0f};
        t.SizeDelta = engine::Vector2{CellWidth, CellHeight};
        t.AnchoredPosition = engine::Vector2{Gap + (index % columns) * (CellWidth + Gap),
                                             Top + static_cast<float>(index / columns) * (CellHeight + Gap * 0.5f)};
        ++index;
    }
}
