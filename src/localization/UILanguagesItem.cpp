/*
 * Passes a click on one language entry to the panel and shows the entry's mark when its language
 * is the current one.
 */
#include "localization/UILanguagesItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "localization/LocalizationManager.h"
#include "localization/UILanguagesPanel.h"

void UILanguagesItem::Refresh() {
    if (ObjActive) {
        ObjActive->SetActive(LocalizationManager::Current() == Language);
    }
}

void UILanguagesItem::OnEnable() {
    if (Button) {
        clickToken = Button->AddOnClick([this] {
            if (Panel) {
                Panel->ChooseLanguage(Language);
            }
        });
    }
    // The language may have changed while the entry was disabled, so the mark is recomputed.
    Refresh();
}

void UILanguagesItem::OnDisable() {
    if (Button) {
        Button->RemoveOnClick(clickToken);
    }
    clickToken = 0;
}
