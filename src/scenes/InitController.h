#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

// The first scene's only job: let one frame and a second pass, then load the game scene.
class InitController : public engine::Component {
public:
    static constexpr float WaitSeconds = 1.0f;
    static constexpr const char* NextScene = "Level";

    void Start() override;

private:
    engine::Task Run();
};
