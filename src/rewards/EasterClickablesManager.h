#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

class ScreenClickableItem;

// Floats an Easter egg onto the screen every five to eight minutes of play while Easter runs. Outside the Easter
// window at the scene's start it switches itself off until the scene is next loaded.
class EasterClickablesManager : public engine::Component {
public:
    static constexpr int MinSpawnSeconds = 300;
    static constexpr int MaxSpawnSeconds = 480; // exclusive
    static constexpr float IdleCheckSeconds = 10.0f;

    ScreenClickableItem* Clickable = nullptr;
    bool IsActive = false;

    void Activate() { IsActive = true; }

    void Awake() override;
    void OnEnable() override;

private:
    engine::Task SpawnLoop();
    bool switchedOff = false;
};
