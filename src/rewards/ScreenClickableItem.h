#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Text;
} // namespace engine

// The Easter egg that floats onto the screen. Shown, it takes a random place inside its four markers and waits for
// a tap; a tap draws its prize, shows it, and the egg rises and fades for 1.5 seconds before it hides. Only the
// first tap counts.
class ScreenClickableItem : public engine::Component {
public:
    static constexpr float FadeSeconds = 1.5f;
    static constexpr float RiseUnits = 250.0f;

    bool IsEaster = false;
    engine::Image* Image = nullptr;
    engine::SceneObject* ObjMoney = nullptr;
    engine::SceneObject* ObjGems = nullptr;
    engine::SceneObject* ObjEaster = nullptr;
    engine::CanvasGroup* Group = nullptr;
    engine::SceneObject* Left = nullptr;
    engine::SceneObject* Right = nullptr;
    engine::SceneObject* Up = nullptr;
    engine::SceneObject* Down = nullptr;
    engine::Text* TextMoney = nullptr;
    engine::Text* TextGems = nullptr;
    engine::Text* TextEaster = nullptr;
    engine::Button* ButtonTap = nullptr;
    bool Active = false;

    void Setup(int type);
    void Activate();
    void Disable();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task RiseAndFade();
    std::uint64_t tapToken = 0;
};
