#pragma once

#include "engine/core/Component.h"

// Commits the store to the device once a second of game time, so that what the progress record last wrote
// reaches the disk soon after. Lives in the game scene.
class Save : public engine::Component {
public:
    static constexpr float FlushIntervalSeconds = 1.0f;

protected:
    void Update() override;

private:
    float timer = 0; // seconds of frame time since the last flush
    bool lastFlushFailed = false;
};
