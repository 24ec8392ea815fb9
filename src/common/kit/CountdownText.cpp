/*
 * Shows the time left until a target and signals once when it is reached. While enabled, a
 * coroutine calls Refresh every second, and SetTarget calls it at once if the component is active.
 * Refresh compares the target with the world's clock and writes either the time or the finish
 * text.
 */
#include "common/kit/CountdownText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

namespace {

engine::Task Tick(CountdownText* countdown) {
    while (true) {
        countdown->Refresh();
        // Unscaled, so a slowed or paused game time does not hold up the countdown.
        co_await engine::WaitSecondsUnscaled(1.0f);
    }
}

} // namespace

std::string CountdownText::FormatLeft(engine::TimeSpan left) {
    if (left.Ticks < 0) {
        left = engine::TimeSpan(0);
    }
    const int days = left.Days();
    const int hours = left.Hours();
    const int minutes = left.Minutes();
    const int seconds = left.Seconds();
    if (days > 0) {
        return LocalizationManager::Format("time.days_hms", days, hours, minutes, seconds);
    }
    if (hours > 0) {
        return LocalizationManager::Format("time.hms", hours, minutes, seconds);
    }
    return LocalizationManager::Format("time.ms", minutes, seconds);
}

void CountdownText::SetTarget(engine::DateTime value) {
    target = value;
    // A new target arms the signal again.
    finishedRaised = false;
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

bool CountdownText::Finished() const {
    return GetWorld().GetClock().Now() >= target;
}

void CountdownText::Refresh() {
    const engine::TimeSpan left = target - GetWorld().GetClock().Now();
    if (left.Ticks <= 0) {
        if (Text) {
            Text->SetText(FinishedKey.empty() ? std::string() : LocalizationManager::GetLocalizedElement(FinishedKey));
        }
        if (!finishedRaised) {
            // Set before the signal is raised, so a handler that calls SetTarget can clear it for
            // the new target, and one that calls Refresh does not raise it twice.
            finishedRaised = true;
            OnFinished.Emit();
        }
        return;
    }
    // Rounded up, so "00:01" is the last second shown and "00:00" never sits on screen while time is left.
    const engine::TimeSpan shown(left.Ticks + engine::TimeSpan::TicksPerSecond - 1);
    // With 61.2 seconds left, the rounded span is just under 62.2 seconds and reads as 01:02.
    if (Text) {
        const std::string time = FormatLeft(shown);
        Text->SetText(TemplateKey.empty() ? time : LocalizationManager::Format(TemplateKey, time));
    }
}

void CountdownText::OnEnable() {
    if (!Text) {
        Text = Object().GetComponent<engine::Text>();
    }
    StartCoroutine(Tick(this));
}
