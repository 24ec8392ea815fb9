/*
 * Sets the match value of the assigned scaler, or of one on its own object, when enabled; without
 * either it does nothing.
 */
#include "hud/CanvasIpad.h"

#include "engine/core/SceneObject.h"
#include "hud/CanvasScaler.h"
#include "hud/ScreenFit.h"

float CanvasIpad::MatchFor(double widthOverHeight) {
    return widthOverHeight >= 0.66 ? 0.4f : 0.5f;
}

void CanvasIpad::OnEnable() {
    CanvasScaler* scaler = Scaler ? Scaler : Object().GetComponent<CanvasScaler>();
    if (!scaler) {
        return;
    }
    const auto& screen = GetWorld().State<engine::ScreenInfo>();
    // A 768 x 1024 window gives 0.75 and so 0.4; 1080 x 1920 gives 0.5625 and so 0.5.
    const double ratio = static_cast<double>(screen.WindowWidth) / static_cast<double>(screen.WindowHeight);
    scaler->MatchWidthOrHeight = MatchFor(ratio);
}
