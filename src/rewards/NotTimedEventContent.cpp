/*
 * Asks the event rules on enabling only, and switches its own object off when they say no.
 */
#include "rewards/NotTimedEventContent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "rewards/SeasonalEvents.h"

void NotTimedEventContent::OnEnable() {
    if (!SeasonalEvents::NotTimedContentShown(Event, GetWorld().GetClock().Now())) {
        Object().SetActive(false);
    }
}
