/*
 * Checks New Year content at each enabling and deactivates its own object outside the event.
 */
#include "rewards/TimedEventContent.h"

#include "engine/core/SceneObject.h"
#include "rewards/SeasonalEvents.h"

void TimedEventContent::OnEnable() {
    if (Event == TimedEventType::NewYear && !SeasonalEvents::IsRunning(Event)) {
        Object().SetActive(false);
    }
}
