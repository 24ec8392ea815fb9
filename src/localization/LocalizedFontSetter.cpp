/*
 * Sets a label's font face, never its text, when enabled and at each language change while it
 * stays enabled.
 */
#include "localization/LocalizedFontSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

void LocalizedFontSetter::Apply() {
    if (Text) {
        const engine::FontId face = LocalizationManager::Face();
        Text->Font = face == engine::FontId::Interface ? FontEnglish : face;
    }
}

void LocalizedFontSetter::OnEnable() {
    if (!Text) {
        Text = Object().GetComponent<engine::Text>();
    }
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] { Apply(); });
    // Changes made while the label was disabled were not heard, so the face is brought up to date
    // here.
    Apply();
}

void LocalizedFontSetter::OnDisable() {
    languageToken.Release();
}
