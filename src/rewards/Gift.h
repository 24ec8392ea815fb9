#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class Game;

// A gift popup: a small reward to take at once, or a larger one through a rewarded offer. The gold popup's
// amounts are idle gold computed when it shows; the gem popup pays a fixed handful.
class Gift : public engine::Component {
public:
    // Gem popups shown in this run, across both popups and scene loads; not saved.
    struct Counter {
        std::int32_t GIFT_COUNTER = 0;
        static Counter& Get() { return engine::World::Current().State<Counter>(); }
    };

    bool IsGemsReward = false;
    ::Game* Game = nullptr;
    engine::Button* ButtonReward1 = nullptr;
    engine::Button* ButtonReward2 = nullptr;
    engine::Text* TextReward1 = nullptr;
    engine::Text* TextReward2 = nullptr;
    double reward1 = 0.0;
    double reward2 = 0.0;

    void Show();
    void Close();
    void TakeSmall();
    void TakeLarge();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t token1 = 0;
    std::uint64_t token2 = 0;
};
