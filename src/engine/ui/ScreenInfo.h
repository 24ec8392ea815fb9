#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScreenClass.h"

namespace engine {

// The window and how the reference canvas sits in it; World-wide state (World::State<ScreenInfo>()).
// The canvas is always ReferenceWidth (1080) reference pixels wide and its height follows the window's aspect
// ratio, within MinAspect..MaxAspect; a window outside that range shows the canvas letterboxed. Headless, the
// default 540x960 window gives the 1080x1920 reference canvas.
struct ScreenInfo {
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    // Wider than 3:4 or taller than 9:22 would stretch the layouts beyond what they are made for.
    static constexpr double MinAspect = 4.0 / 3.0;
    static constexpr double MaxAspect = 22.0 / 9.0;

    int WindowWidth = 540;
    int WindowHeight = 960;
    // Height / width of the window itself (not clamped); decides the screen class.
    double Aspect = 960.0 / 540.0;
    ScreenClass Class = ScreenClass::Normal;
    // Canvas size in reference pixels.
    Vector2 CanvasSize{ReferenceWidth, ReferenceHeight};
    // Where the canvas is drawn, in window pixels.
    Rect Viewport{0.0f, 0.0f, 540.0f, 960.0f};
    // Window pixels per reference pixel.
    float Scale = 0.5f;

    static ScreenClass ClassifyAspect(double aspect);
    // Recomputes everything from a window size; sizes below 1 pixel count as 1.
    void SetWindowSize(int width, int height);

    Rect CanvasRect() const { return Rect{0.0f, 0.0f, CanvasSize.X, CanvasSize.Y}; }
    Vector2 WindowToReference(Vector2 windowPixels) const;
    Vector2 ReferenceToWindow(Vector2 reference) const;
    Rect ReferenceToWindow(const Rect& reference) const;
};

} // namespace engine
