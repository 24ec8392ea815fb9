#pragma once

#include <algorithm>

#include "engine/core/Vector2.h"

namespace engine {

// An axis-aligned rectangle in reference pixels, y down: (X, Y) is the top-left corner.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr float Left() const { return X; }
    constexpr float Top() const { return Y; }
    constexpr float Right() const { return X + Width; }
    constexpr float Bottom() const { return Y + Height; }
    constexpr Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    constexpr bool Empty() const { return !(Width > 0.0f) || !(Height > 0.0f); }

    // Edges included on the top-left and excluded on the bottom-right, so neighbours never both claim a point.
    constexpr bool Contains(Vector2 p) const { return p.X >= X && p.X < X + Width && p.Y >= Y && p.Y < Y + Height; }
    constexpr bool Overlaps(const Rect& o) const {
        return X < o.Right() && o.X < Right() && Y < o.Bottom() && o.Y < Bottom();
    }
    // The common part; empty (zero size) when they do not overlap.
    constexpr Rect Intersect(const Rect& o) const {
        float l = std::max(X, o.X);
        float t = std::max(Y, o.Y);
        float r = std::min(Right(), o.Right());
        float b = std::min(Bottom(), o.Bottom());
        if (r <= l || b <= t) {
            return Rect{l, t, 0.0f, 0.0f};
        }
        return Rect{l, t, r - l, b - t};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
