#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "mining/BoosterType.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class Game;

// One booster of the boosters panel: its button takes a rewarded offer, and while the booster runs its
// remaining time is shown.
class Booster : public engine::Component {
public:
    // The mining component; the scene's when not set.
    ::Game* Game = nullptr;
    BoosterType Type = BoosterType::DPS;
    engine::Text* TextDuration = nullptr;
    engine::Button* Button = nullptr;

    // Shows the remaining time while the booster runs and hides it otherwise.
    void Refresh();
    // Each press asks the mining component for the booster once.
    void OnClick();

    void OnEnable() override;
    void OnDisable() override;
    // After the frame's updates, so that a booster the mining loop ended this frame is already hidden.
    void LateUpdate() override;

private:
    ::Game* MiningGame();

    std::uint64_t clickToken = 0;
};
