#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine
class UIPanelDailyBonus;

// One day of the daily bonus calendar. Its picture and amount are laid out with it; the game only switches the
// claimed look and the claim button.
class DailyBonusItem : public engine::Component {
public:
    UIPanelDailyBonus* Controller = nullptr;
    engine::Button* ButtonGet = nullptr;
    engine::SceneObject* ObjClaimed = nullptr;
    engine::SceneObject* ObjNotClaimed = nullptr;

    void Setup(bool collected);
    void Enable();
    void Disable();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t getToken = 0;
};
