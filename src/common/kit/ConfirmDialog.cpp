/*
 * Asks a yes/no question and runs the action that belongs to the answer. Show stores both actions
 * and activates the object, OnEnable hooks the buttons, and a click leads to Answer, which hides
 * the object and so unhooks them.
 */
#include "common/kit/ConfirmDialog.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void ConfirmDialog::Show(const std::string& message, std::function<void()> onYes, std::function<void()> onNo) {
    yes = std::move(onYes);
    no = std::move(onNo);
    if (Message) {
        Message->SetText(message);
    }
    Object().SetActive(true);
    Object().SetAsLastSibling();
}

void ConfirmDialog::Answer(bool accepted) {
    // The chosen action is moved out and both members are cleared before it runs, so it can call
    // Show again without losing the new actions.
    std::function<void()> action = accepted ? std::move(yes) : std::move(no);
    yes = nullptr;
    no = nullptr;
    Object().SetActive(false);
    if (action) {
        action();
    }
}

void ConfirmDialog::OnEnable() {
    if (ButtonYes) {
        yesToken = ButtonYes->AddOnClick([this] { Answer(true); });
    }
    if (ButtonNo) {
        noToken = ButtonNo->AddOnClick([this] { Answer(false); });
    }
}

void ConfirmDialog::OnDisable() {
    if (ButtonYes) {
        ButtonYes->RemoveOnClick(yesToken);
    }
    if (ButtonNo) {
        ButtonNo->RemoveOnClick(noToken);
    }
    yesToken = noToken = 0;
}
