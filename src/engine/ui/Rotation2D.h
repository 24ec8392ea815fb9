#pragma once

#include <cmath>

#include "engine/core/Vector2.h"

namespace engine {

// A rigid 2-D motion (rotations about points, composed): p' = (A*x + B*y + Tx, C*x + D*y + Ty). Angles are in
// degrees, clockwise on screen (y down).
struct Rotation2D {
    float A = 1.0f;
    float B = 0.0f;
    float C = 0.0f;
    float D = 1.0f;
    float Tx = 0.0f;
    float Ty = 0.0f;

    static Rotation2D About(float degrees, Vector2 center) {
        double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
        float cs = static_cast<float>(std::cos(rad));
        float sn = static_cast<float>(std::sin(rad));
        Rotation2D r;
        r.A = cs;
        r.B = -sn;
        r.C = sn;
        r.D = cs;
        r.Tx = center.X - (cs * center.X - sn * center.Y);
        r.Ty = center.Y - (sn * center.X + cs * center.Y);
        return r;
    }
    bool IsIdentity() const { return A == 1.0f && B == 0.0f && C == 0.0f && D == 1.0f && Tx == 0.0f && Ty == 0.0f; }
    Vector2 Apply(Vector2 p) const { return {A * p.X + B * p.Y + Tx, C * p.X + D * p.Y + Ty}; }
    // This motion after `inner`.
    Rotation2D Then(const Rotation2D& inner) const {
        Rotation2D r;
        r.A = A * inner.A + B * inner.C;
        r.B = A * inner.B + B * inner.D;
        r.C = C * inner.A + D * inner.C;
        r.D = C * inner.B + D * inner.D;
        r.Tx = A * inner.Tx + B * inner.Ty + Tx;
        r.Ty = C * inner.Tx + D * inner.Ty + Ty;
        return r;
    }
};

} // namespace engine
