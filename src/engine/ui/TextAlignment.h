#pragma once

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Wrap breaks lines at the box's width; Overflow keeps each line whole.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate drops the lines that do not fit the box's height; Overflow draws them beyond it.
enum class VerticalWrapMode { Truncate, Overflow };

} // namespace engine
