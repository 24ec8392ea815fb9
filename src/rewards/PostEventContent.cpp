/*
 * Hides its object on enabling when fewer than three New Year candies are left; nothing here shows
 * it again.
 */
#include "rewards/PostEventContent.h"

#include "engine/core/SceneObject.h"
#include "rewards/SeasonalEvents.h"

void PostEventContent::OnEnable() {
    if (Event == TimedEventType::NewYear && !SeasonalEvents::PostEventContentShown(Event)) {
        Object().SetActive(false);
    }
}
