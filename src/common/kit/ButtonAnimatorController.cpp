/*
 * Scales a button's object in answer to the pointer and, when isAnimation is set, pulses it while
 * idle. The pointer handlers set the scale directly and use notPressed to hold off the Pulse
 * coroutine, which would otherwise overwrite their scale on the next frame. OnEnable and OnDisable
 * also keep the count of shown animators that lets ButtonPulseDriver move the shared clock.
 */
#include "common/kit/ButtonAnimatorController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "common/kit/ButtonPulseClock.h"
#include "common/kit/ButtonPulseDriver.h"

float ButtonAnimatorController::DefaultCurve(float seconds) {
    constexpr float TwoPi = 6.28318530718f;
    // One full sine per second between 0.96 and 1.04, with 1.04 at 0.25 s. The period matches the
    // clock's return to 0 at one second, so the wrap causes no visible jump.
    return 1.0f + 0.04f * std::sin(TwoPi * seconds);
}

void ButtonAnimatorController::Awake() {
    if (!Target) {
        Target = Object().GetComponent<engine::Button>();
    }
}

bool ButtonAnimatorController::Interactable() const {
    // An object without a Button counts as interactable.
    return Target ? Target->IsInteractable() : true;
}

void ButtonAnimatorController::SetScale(float factor) {
    Object().GetTransform().LocalScale = basicScale * factor;
}

void ButtonAnimatorController::OnEnable() {
    ++GetWorld().State<ButtonPulseClock>().ShownAnimators;
    ButtonPulseDriver::Instance();
    basicScale = engine::Vector2{1.0f, 1.0f};
    SetScale(1.0f);
    notPressed = true;
    if (isAnimation) {
        StartAnim(true);
    }
}

void ButtonAnimatorController::OnDisable() {
    --GetWorld().State<ButtonPulseClock>().ShownAnimators;
    pulse = 0;
    Object().GetTransform().LocalScale = basicScale;
}

void ButtonAnimatorController::StartAnim(bool start) {
    // Stopping first keeps a repeated start from running two pulses at once.
    StopAnim();
    if (start && IsActiveAndEnabled()) {
        pulse = StartCoroutine(Pulse());
    }
}

void ButtonAnimatorController::StopAnim() {
    if (pulse != 0) {
        StopCoroutine(pulse);
        pulse = 0;
    }
}

engine::Task ButtonAnimatorController::Pulse() {
    engine::World& world = GetWorld();
    for (;;) {
        float t = 0.0f;
        while (notPressed && t < timeAnimation) {
            co_await engine::NextFrame();
            t += world.Time().DeltaTime;
            // Checked again because the pointer may have arrived during the wait. The curve takes
            // the shared clock, not t, which only measures the length of this round.
            if (notPressed) {
                SetScale(Curve ? Curve(world.State<ButtonPulseClock>().Seconds) : 1.0f);
            }
        }
        // This wait also runs while notPressed is false, when the inner loop is skipped; without
        // it the endless loop would never yield.
        co_await engine::WaitSeconds(0.1f);
    }
}

void ButtonAnimatorController::OnPointerEnter(const engine::PointerEventData&) {
    if (!Interactable()) {
        return;
    }
    SetScale(scaleCoofOver);
    if (isAnimation) {
        notPressed = false;
    }
}

void ButtonAnimatorController::OnPointerDown(const engine::PointerEventData&) {
    if (!Interactable()) {
        return;
    }
    SetScale(scaleCoofClick);
    if (isAnimation) {
        notPressed = false;
    }
}

void ButtonAnimatorController::OnPointerUp(const engine::PointerEventData&) {
    if (!Interactable()) {
        return;
    }
    SetScale(1.0f);
    if (isAnimation) {
        notPressed = true;
    }
}

void ButtonAnimatorController::OnPointerExit(const engine::PointerEventData&) {
    if (!Interactable()) {
        return;
    }
    SetScale(1.0f);
    if (isAnimation) {
        notPressed = true;
    }
}
