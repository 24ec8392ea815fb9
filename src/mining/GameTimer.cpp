#include "mining/GameTimer.h"

#include "achievements/MissionsManager.h"
#include "engine/core/World.h"

void GameTimer::Update() {
    Seconds += GetWorld().Time().DeltaTime;
    // A long frame (the device woke from sleep) still counts each of its seconds, one per frame.
    if (Seconds >= 1.0f) {
        Seconds -= 1.0f;
        MissionsManager::IncrementMission(MissionType::TimeSpent, 1);
    }
}
