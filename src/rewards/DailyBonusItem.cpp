/*
 * Switches one calendar cell between its claimed and unclaimed looks and hands presses of its
 * claim button to the controller. The click handler and the language subscription last from
 * OnEnable to OnDisable, so a disabled cell reacts to neither.
 */
#include "rewards/DailyBonusItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "rewards/UIPanelDailyBonus.h"

void DailyBonusItem::Setup(bool collected) {
    if (ObjClaimed) {
        ObjClaimed->SetActive(collected);
    }
    if (ObjNotClaimed) {
        ObjNotClaimed->SetActive(!collected);
    }
}

void DailyBonusItem::Enable() {
    if (ButtonGet) {
        ButtonGet->Object().SetActive(true);
    }
}

void DailyBonusItem::Disable() {
    if (ButtonGet) {
        ButtonGet->Object().SetActive(false);
    }
}

void DailyBonusItem::OnEnable() {
    // A zero token means no handler is attached, so enabling again never adds a second one.
    if (ButtonGet && getToken == 0) {
        getToken = ButtonGet->AddOnClick([this] {
            if (Controller) {
                Controller->ClaimRewardClick(*this);
            }
        });
    }
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] { WriteDay(); });
    // The language may have changed while the cell was disabled and not listening.
    WriteDay();
}

void DailyBonusItem::WriteDay() {
    if (TextDay) {
        TextDay->SetText(LocalizationManager::Format("daily.day", Day));
    }
}

void DailyBonusItem::OnDisable() {
    if (ButtonGet && getToken != 0) {
        ButtonGet->RemoveOnClick(getToken);
    }
    getToken = 0;
    languageToken.Release();
}
