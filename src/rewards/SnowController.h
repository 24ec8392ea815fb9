#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class SceneObject;
}

// Snow in spells: 35 seconds of snowfall, then a quiet 15 to 20 seconds, on game time, from when it is shown.
class SnowController : public engine::Component {
public:
    static constexpr float SnowSeconds = 35.0f;
    // How fast the flakes (the children of ParticleSnow) fall, in reference pixels a second, and where they wrap.
    static constexpr float FallSpeed = 140.0f;
    static constexpr float Bottom = 1920.0f;

    engine::SceneObject* ParticleSnow = nullptr;

    void OnEnable() override;
    void Update() override;

private:
    engine::Task Spells();
};
