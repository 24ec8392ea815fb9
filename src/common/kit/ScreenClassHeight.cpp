/*
 * Writes the height for the current screen class into the object's transform on enable; a class
 * change while it stays enabled is picked up at the next enable.
 */
#include "common/kit/ScreenClassHeight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenInfo.h"

void ScreenClassHeight::OnEnable() {
    float height = NormalHeight;
    switch (GetWorld().State<engine::ScreenInfo>().Class) {
    case engine::ScreenClass::Tablet:
        height = TabletHeight;
        break;
    case engine::ScreenClass::Tall:
        height = TallHeight;
        break;
    case engine::ScreenClass::Normal:
        break;
    }
    Object().GetTransform().SizeDelta.Y = height;
}
