/*
 * Shows and hides the boosters panel by switching its object, with the close button's handler held
 * from enable to disable.
 */
#include "mining/PanelBoosters.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

void PanelBoosters::Show() {
    Object().SetActive(true);
}

void PanelBoosters::Hide() {
    Object().SetActive(false);
}

void PanelBoosters::OnEnable() {
    if (ButtonClose && !closeToken) {
        closeToken = ButtonClose->AddOnClick([this] { Hide(); });
    }
}

void PanelBoosters::OnDisable() {
    if (ButtonClose && closeToken) {
        ButtonClose->RemoveOnClick(closeToken);
    }
    // Cleared even when there is no button, so that the next OnEnable can subscribe again.
    closeToken = 0;
}
