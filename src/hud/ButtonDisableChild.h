#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
} // namespace engine

// Greys a picture on a button while the button cannot be used, as the button itself only tints its own graphic.
class ButtonDisableChild : public engine::Component {
public:
    static constexpr float DisabledShade = 0.34f;

    engine::Button* Reference = nullptr;
    engine::Image* Target = nullptr;

    void Update() override;

private:
    bool lastInteractable = true;
};
