/*
 * Declares a component with a fixed array of five booster pointers and a close button, each null
 * until it is assigned after construction.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
}

class Booster;

// The five boosters, each taken through a rewarded offer.
class PanelBoosters : public engine::Component {
public:
    static constexpr int BoosterCount = 5;

    std::array<Booster*, BoosterCount> Boosters{};
    engine::Button* ButtonClose = nullptr;

    void Show();
    void Hide();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t closeToken = 0;
};
