#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
class SceneObject;
class Text;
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
    // "Day N" above the cell, written in the interface language.
    engine::Text* TextDay = nullptr;
    std::int32_t Day = 0;

    void Setup(bool collected);
    void Enable();
    void Disable();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t getToken = 0;
    engine::Signal<>::Token languageToken;
    void WriteDay();
};
