/*
 * Shows a message until OK is pressed; the click handler is hooked only while the box is enabled,
 * and its token is kept for the removal.
 */
#include "common/kit/MessageBox.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void MessageBox::Show(const std::string& message) {
    if (Message) {
        Message->SetText(message);
    }
    Object().SetActive(true);
    Object().SetAsLastSibling();
}

void MessageBox::OnEnable() {
    if (ButtonOk) {
        okToken = ButtonOk->AddOnClick([this] { Object().SetActive(false); });
    }
}

void MessageBox::OnDisable() {
    if (ButtonOk) {
        ButtonOk->RemoveOnClick(okToken);
    }
    okToken = 0;
}
