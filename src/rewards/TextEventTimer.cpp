/*
 * Rewrites the label from the world's clock and the SeasonalEvents window on each update.
 */
#include "rewards/TextEventTimer.h"

#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "rewards/SeasonalEvents.h"

void TextEventTimer::Update() {
    // Other event numbers leave the label untouched and never reach the cast below.
    if (!Text || (Evnt != 0 && Evnt != 1)) {
        return;
    }
    const engine::DateTime now = GetWorld().GetClock().Now();
    // One reading serves both window and subtraction.
    const engine::TimeSpan left = SeasonalEvents::CountdownEnd(static_cast<TimedEventType>(Evnt), now) - now;
    Text->SetText(LocalizationManager::Format(IsSmall ? "event.time_small" : "event.time_remaining", left.Days(),
                                              left.Hours(), left.Minutes(), left.Seconds()));
}
