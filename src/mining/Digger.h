#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/Vector2.h"

class Game;

// A digging hero's figure beside the column. While shown it swings every Timer seconds; each swing lands half
// a second after it starts and deals DPS × Timer to the active block.
class Digger : public engine::Component {
public:
    // The swing lands this long after the figure starts it.
    static constexpr float HitDelaySeconds = 0.5f;

    std::int32_t Index = 0;
    float Timer = 1.0f;
    float time = 0.0f;
    double DPS = 0.0;
    ::Game* Game = nullptr;
    // The part of the figure that swings (the figure itself when not set).
    engine::SceneObject* Tool = nullptr;
    // The figure's size at rest, which the first-appearance growth ends at.
    engine::Vector2 RestScale{1.0f, 1.0f};

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // A pickaxe swing in play: the part it turns and how long it has played.
    struct SwingPose {
        engine::SceneObject* Part;
        float Elapsed;
    };
    engine::Task Swing();
    // Forty figures swinging made a sequence each a frame; the poses are played here instead, newest last, so
    // that a swing started while another plays has the last word, as it always had.
    void PlaySwings();
    std::vector<SwingPose> swings;
};
