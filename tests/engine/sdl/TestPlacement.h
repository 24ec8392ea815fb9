#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace sdl_test {

// A child of `parent` placed at `r`, anchored and pivoted at the parent's (0, 0) corner: how the window tests
// build their scenes.
inline engine::SceneObject& Place(engine::SceneObject& parent, const std::string& name, engine::Rect r) {
    auto& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    t.AnchorMin = t.AnchorMax = t.Pivot = {0.0f, 0.0f};
    t.AnchoredPosition = {r.X, r.Y};
    t.SizeDelta = {r.Width, r.Height};
    return o;
}

} // namespace sdl_test
