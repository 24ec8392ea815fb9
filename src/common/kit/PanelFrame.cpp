/*
 * Closes a panel through its button or a direct call to Close, hiding it before OnClosed is
 * raised. A non-zero closeToken means the click handler is hooked, which prevents a second hook.
 */
#include "common/kit/PanelFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

void PanelFrame::Close() {
    Object().SetActive(false);
    OnClosed.Emit();
}

void PanelFrame::SetCloseLocked(bool locked) {
    closeLocked = locked;
    if (ButtonClose) {
        ButtonClose->Object().SetActive(!locked);
        ButtonClose->Interactable = !locked;
    }
}

void PanelFrame::OnEnable() {
    if (ButtonClose && closeToken == 0) {
        closeToken = ButtonClose->AddOnClick([this] { Close(); });
    }
}

void PanelFrame::OnDisable() {
    if (ButtonClose && closeToken != 0) {
        ButtonClose->RemoveOnClick(closeToken);
    }
    closeToken = 0;
}
