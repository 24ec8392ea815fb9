/*
 * Sets the covered element's active flag from the screen class on enable, and back to true on
 * disable whatever the class.
 */
#include "common/kit/TabletCover.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenInfo.h"

void TabletCover::OnEnable() {
    if (Covered) {
        Covered->SetActive(GetWorld().State<engine::ScreenInfo>().Class != engine::ScreenClass::Tablet);
    }
}

void TabletCover::OnDisable() {
    if (Covered) {
        Covered->SetActive(true);
    }
}
