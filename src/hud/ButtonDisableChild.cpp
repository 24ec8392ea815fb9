#include "hud/ButtonDisableChild.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void ButtonDisableChild::Update() {
    if (!Reference || !Target) {
        return;
    }
    const bool interactable = Reference->Interactable;
    if (interactable == lastInteractable) {
        return;
    }
    Target->Color =
        interactable ? engine::Color::White() : engine::Color{DisabledShade, DisabledShade, DisabledShade, 1.0f};
    lastInteractable = interactable;
}
