#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine
class Game;

// The evacuation panel: what is banked, what this run adds, and the button that evacuates. Its texts and the
// button's state follow every frame while it is shown.
class Prestige : public engine::Component {
public:
    ::Game* Game = nullptr;
    engine::Text* TextCurPrestige = nullptr;
    engine::Text* TextNextPrestige = nullptr;
    engine::Button* ButtonPrestige = nullptr;
    // Says what unlocks the button while it cannot be pressed.
    engine::SceneObject* ObjLockedHint = nullptr;

    void DoPrestige();
    // The archaeologists' reset without its gem price.
    static void FreeReset();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();
    std::uint64_t clickToken = 0;
};
