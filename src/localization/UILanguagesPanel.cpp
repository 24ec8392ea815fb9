/*
 * Applies a language choice and then has each entry recompute its mark, which also happens
 * whenever the panel is enabled.
 */
#include "localization/UILanguagesPanel.h"

#include "localization/LocalizationManager.h"
#include "localization/UILanguagesItem.h"

void UILanguagesPanel::ChooseLanguage(Language language) {
    LocalizationManager::ChooseLanguage(language);
    // Must follow the choice, because the entries compare themselves with the stored language.
    RefreshMarks();
}

void UILanguagesPanel::RefreshMarks() {
    for (UILanguagesItem* item : Languages) {
        if (item) {
            item->Refresh();
        }
    }
}

void UILanguagesPanel::OnEnable() {
    RefreshMarks();
}
