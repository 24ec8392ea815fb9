#pragma once

namespace engine {
class SceneObject;
}

// The main screen around the mining area: the read-outs "HUD" (gold, gems, DPS, tap damage, level and the
// block's hit points), the marks and side buttons, the settings button, and the effects layer with the
// damage numbers, reward numbers, fly animations and particle bursts. Makes the UI component.
class HudBuilder {
public:
    static constexpr int DamageNumbers = 24;
    static constexpr int RewardNumbers = 8;
    static constexpr float TopBarHeight = 170.0f;

    static void Build(engine::SceneObject& canvas);
};
