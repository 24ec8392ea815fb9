#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
class Image;
} // namespace engine

// Greys a picture on a button while the button cannot be used, as the button itself only tints its own graphic.
//
// The picture follows the button's Interactable as a check in Update would, on the same frames: a change is
// shown at once while this frame's Update pass has still to reach this component, and otherwise by the next
// frame's pass. Between changes the component is out of the update list.
class ButtonDisableChild : public engine::Component {
public:
    static constexpr float DisabledShade = 0.34f;

    engine::Button* Reference = nullptr;
    engine::Image* Target = nullptr;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Listen();
    void InteractableChanged();
    void Apply();

    bool lastInteractable = true;
    engine::Button* listening = nullptr;
    engine::Signal<>::Token changeToken;
};
