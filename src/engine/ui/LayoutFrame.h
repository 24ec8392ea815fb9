#pragma once

#include <cmath>

#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// Maps an object's own layout space to canvas space: canvas = local * Scale + Offset. Local scales compose
// into it; rotation does not (it only affects drawing).
struct LayoutFrame {
    Vector2 Scale{1.0f, 1.0f};
    Vector2 Offset{0.0f, 0.0f};

    constexpr Vector2 Apply(Vector2 p) const { return {p.X * Scale.X + Offset.X, p.Y * Scale.Y + Offset.Y}; }
    // A negative scale mirrors; the rectangle stays normalised.
    Rect Apply(const Rect& r) const {
        Vector2 a = Apply(Vector2{r.X, r.Y});
        Vector2 b = Apply(Vector2{r.Right(), r.Bottom()});
        return Rect{std::fmin(a.X, b.X), std::fmin(a.Y, b.Y), std::fabs(b.X - a.X), std::fabs(b.Y - a.Y)};
    }
};

} // namespace engine
