/*
 * Shows the gift while the record's claimed flag is unset; a press claims it through
 * SeasonalEvents and hides it at once.
 */
#include "rewards/NewYearGift.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "progress/Progress.h"
#include "rewards/SeasonalEvents.h"

void NewYearGift::ClaimGift() {
    SeasonalEvents::ClaimNewYearGift();
    if (Gift) {
        Gift->SetActive(false);
    }
}

void NewYearGift::OnEnable() {
    if (Gift) {
        Gift->SetActive(!Progress::game().NewYearGiftClaimed2022);
    }
    // The token check keeps a repeated enable from attaching a second handler.
    if (ButtonGift && token == 0) {
        token = ButtonGift->AddOnClick([this] { ClaimGift(); });
    }
}

void NewYearGift::OnDisable() {
    if (ButtonGift && token != 0) {
        ButtonGift->RemoveOnClick(token);
    }
    token = 0;
}
