#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Button;
}

// The scale response of a button: a little larger under the pointer, a little smaller while pressed, and an
// optional idle pulse shared in phase by every pulsing button. Nothing happens while the button is not
// interactable.
class ButtonAnimatorController : public engine::Component, public engine::PointerHandler {
public:
    float scaleCoofOver = 1.05f;
    float scaleCoofClick = 0.95f;
    bool isAnimation = false;
    float timeAnimation = 1.0f;
    // Scale factor over the shared clock's second.
    std::function<float(float clockSeconds)> Curve = DefaultCurve;
    engine::Button* Target = nullptr;

    static float DefaultCurve(float seconds);

    void StartAnim(bool start);
    void StopAnim();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool WantsPress() const override { return true; }
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;

private:
    bool Interactable() const;
    void SetScale(float factor);
    engine::Task Pulse();

    engine::Vector2 basicScale{1.0f, 1.0f};
    bool notPressed = true;
    std::uint64_t pulse = 0;
};
