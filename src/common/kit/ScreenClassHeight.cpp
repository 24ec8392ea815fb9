#include "common/kit/ScreenClassHeight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenInfo.h"

void ScreenClassHeight::Apply() {
    const bool tablet = GetWorld().State<engine::ScreenInfo>().Class == engine::ScreenClass::Tablet;
    Object().GetTransform().SizeDelta.Y = tablet ? TabletHeight : NormalHeight;
}

void ScreenClassHeight::OnEnable() {
    Apply();
}

// The window can change shape while the panel is open.
void ScreenClassHeight::LateUpdate() {
    Apply();
}
