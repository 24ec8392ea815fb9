/*
 * Brings up one clickable egg at a time, at random intervals, while the Easter event runs. Awake
 * asks about the event once, and OnEnable starts the spawn loop unless that answer switched the
 * component off.
 */
#include "rewards/EasterClickablesManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "progress/TimedEventType.h"
#include "rewards/ScreenClickableItem.h"
#include "rewards/SeasonalEvents.h"

void EasterClickablesManager::Awake() {
    if (!SeasonalEvents::IsRunning(TimedEventType::Easter)) {
        // Remembered so that enabling the component later doesn't start the loop.
        switchedOff = true;
        SetEnabled(false);
        return;
    }
    IsActive = true;
}

void EasterClickablesManager::OnEnable() {
    if (!switchedOff) {
        StartCoroutine(SpawnLoop());
    }
}

engine::Task EasterClickablesManager::SpawnLoop() {
    for (;;) {
        if (!IsActive || !Clickable) {
            co_await engine::WaitSeconds(IdleCheckSeconds);
            continue;
        }
        // With the upper bound exclusive, this gives 300 to 479 whole seconds.
        const int wait = GetWorld().GetRandom().Gameplay.Range(MinSpawnSeconds, MaxSpawnSeconds);
        co_await engine::WaitSeconds(static_cast<float>(wait));
        Clickable->Object().SetActive(true);
        Clickable->Setup(static_cast<int>(TimedEventType::Easter));
        // The next wait begins only once the egg has been hidden again, so eggs never overlap.
        co_await engine::WaitUntil([this] { return !Clickable->Object().ActiveSelf(); });
    }
}
