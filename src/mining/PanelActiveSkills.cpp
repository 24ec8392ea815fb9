/*
 * Shows and hides the skills panel by switching its object, and listens to the close button only
 * while enabled.
 */
#include "mining/PanelActiveSkills.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

void PanelActiveSkills::Show() {
    Object().SetActive(true);
}

void PanelActiveSkills::Hide() {
    Object().SetActive(false);
}

void PanelActiveSkills::OnEnable() {
    // A token of 0 means not subscribed, so a repeated enable does not add a second handler.
    if (ButtonClose && !closeToken) {
        closeToken = ButtonClose->AddOnClick([this] { Hide(); });
    }
}

void PanelActiveSkills::OnDisable() {
    if (ButtonClose && closeToken) {
        ButtonClose->RemoveOnClick(closeToken);
    }
    closeToken = 0;
}
