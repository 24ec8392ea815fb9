/*
 * Fits a fixed-width reference canvas into a window and converts between the two spaces.
 * SetWindowSize derives all the fields together, and the conversions read the viewport and scale
 * it left, so these must change as one.
 */
#include "engine/ui/ScreenInfo.h"

#include <algorithm>

namespace engine {

ScreenClass ScreenInfo::ClassifyAspect(double aspect) {
    if (aspect < 1.5) {
        return ScreenClass::Tablet;
    }
    if (aspect < 1.9) {
        return ScreenClass::Normal;
    }
    return ScreenClass::Tall;
}

void ScreenInfo::SetWindowSize(int width, int height) {
    // A minimum of 1 keeps Scale above zero, which WindowToReference divides by.
    WindowWidth = std::max(1, width);
    WindowHeight = std::max(1, height);
    Aspect = static_cast<double>(WindowHeight) / static_cast<double>(WindowWidth);
    Class = ClassifyAspect(Aspect);
    // A 1000x1000 window has aspect 1, raised to 4/3, so the canvas is 1080x1440; the scale is
    // 1000 / 1440 = 0.694 and the viewport is 750 wide with 125 free on each side.
    double canvasAspect = std::clamp(Aspect, MinAspect, MaxAspect);
    CanvasSize = Vector2{ReferenceWidth, static_cast<float>(ReferenceWidth * canvasAspect)};
    // Fit the canvas inside the window, centred.
    double w = WindowWidth;
    double h = WindowHeight;
    double scale = std::min(w / CanvasSize.X, h / CanvasSize.Y);
    double vw = CanvasSize.X * scale;
    double vh = CanvasSize.Y * scale;
    Viewport = Rect{static_cast<float>((w - vw) * 0.5), static_cast<float>((h - vh) * 0.5), static_cast<float>(vw),
                    static_cast<float>(vh)};
    Scale = static_cast<float>(scale);
}

Vector2 ScreenInfo::WindowToReference(Vector2 p) const {
    return Vector2{(p.X - Viewport.X) / Scale, (p.Y - Viewport.Y) / Scale};
}

Vector2 ScreenInfo::ReferenceToWindow(Vector2 p) const {
    return Vector2{Viewport.X + p.X * Scale, Viewport.Y + p.Y * Scale};
}

Rect ScreenInfo::ReferenceToWindow(const Rect& r) const {
    Vector2 tl = ReferenceToWindow(Vector2{r.X, r.Y});
    return Rect{tl.X, tl.Y, r.Width * Scale, r.Height * Scale};
}

} // namespace engine
