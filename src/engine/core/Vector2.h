/*
 * Adds, subtracts, scales and compares pairs of floats by value, component by component; equality
 * is exact, with no tolerance.
 */
#pragma once

namespace engine {

struct Vector2 {
    float X = 0.0f;
    float Y = 0.0f;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.X - b.X, a.Y - b.Y}; }
    friend Vector2 operator*(Vector2 a, float k) { return {a.X * k, a.Y * k}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

} // namespace engine
