#include "common/kit/ScreenClassHeight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenInfo.h"

void ScreenClassHeight::OnEnable() {
    const bool tablet = GetWorld().State<engine::ScreenInfo>().Class == engine::ScreenClass::Tablet;
    Object().GetTransform().SizeDelta.Y = tablet ? TabletHeight : NormalHeight;
}

