/*
 * Shows its target while the event runs and the given skin is worn; a change shows only after
 * Refresh.
 */
#include "rewards/SkinEventItem.h"

#include "engine/core/SceneObject.h"
#include "progress/Progress.h"
#include "rewards/SeasonalEvents.h"

bool SkinEventItem::Shown(TimedEventType event, std::int32_t skinIndex) {
    return SeasonalEvents::IsRunning(event) && Progress::game().ActiveCharacterSkin == skinIndex;
}

void SkinEventItem::Refresh() {
    if (SkinItemTarget) {
        SkinItemTarget->SetActive(Shown(Event, SkinIndex));
    }
}
