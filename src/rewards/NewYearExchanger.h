#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

// Turns leftover candies into gems, 3 for 1, with the time left until the exchange closes.
class NewYearExchanger : public engine::Component {
public:
    static constexpr float TickSeconds = 1.0f;

    engine::Button* ButtonExchangeAll = nullptr;
    engine::Text* TextCountCandies = nullptr;
    engine::Text* TextCountGems = nullptr;
    engine::Text* TextTimer = nullptr;
    float timer = 0.0f;

    void OnButtonExchangeClick();
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshTimer();
    std::uint64_t token = 0;
};
