#pragma once

#include "engine/core/Component.h"

// Time played: every full second of frame time counts towards the TimeSpent achievement.
class GameTimer : public engine::Component {
public:
    float Seconds = 0.0f;

    void Update() override;
};
