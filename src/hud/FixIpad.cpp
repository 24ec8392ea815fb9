/*
 * Sets both scale axes from the screen aspect whenever it is enabled.
 */
#include "hud/FixIpad.h"

#include "engine/core/SceneObject.h"
#include "hud/ScreenFit.h"

void FixIpad::OnEnable() {
    const float s = ScaleFor(ScreenFit::Aspect(GetWorld()));
    Object().GetTransform().LocalScale = engine::Vector2{s, s};
}
