#pragma once

#include "engine/text/Color32.h"

namespace engine {

// A linear RGBA colour with channels in 0..1, as graphics are tinted with.
struct Color {
    float R = 1.0f;
    float G = 1.0f;
    float B = 1.0f;
    float A = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color FromColor32(Color32 c) {
        return {static_cast<float>(c.R) / 255.0f, static_cast<float>(c.G) / 255.0f, static_cast<float>(c.B) / 255.0f,
                static_cast<float>(c.A) / 255.0f};
    }
    // Channels clamped to 0..1 and rounded half to even.
    Color32 ToColor32() const;

    constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    friend constexpr Color operator*(Color a, Color b) { return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A}; }
    friend constexpr bool operator==(Color, Color) = default;
};

} // namespace engine
