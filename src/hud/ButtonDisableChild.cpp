#include "hud/ButtonDisableChild.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void ButtonDisableChild::OnEnable() {
    Listen();
    // Whatever changed while hidden is shown by the first Update after showing. Shown during a frame, a change
    // later in the same frame waits for that Update too; shown between frames with nothing to catch up, a panel
    // full of these costs the frame loop nothing.
    if (GetWorld().InFrame() || (Reference && static_cast<bool>(Reference->Interactable) != lastInteractable)) {
        ResumeUpdates();
    }
}

void ButtonDisableChild::Start() {
    // Builders give the button after adding the component to a shown object.
    Listen();
}

void ButtonDisableChild::Update() {
    Apply();
    PauseUpdates();
}

void ButtonDisableChild::OnDisable() {
    changeToken.Release();
    listening = nullptr;
}

void ButtonDisableChild::Listen() {
    if (listening == Reference) {
        return;
    }
    OnDisable();
    if (Reference) {
        listening = Reference;
        changeToken = Reference->OnInteractableChanged.Connect([this] { InteractableChanged(); });
    }
}

void ButtonDisableChild::InteractableChanged() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (WakeUpdates()) {
        Apply();
    }
}

void ButtonDisableChild::Apply() {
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
