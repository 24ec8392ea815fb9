/*
 * Keeps a label's text in step with the current language by looking its key up when enabled and
 * again at each language change, until it is disabled.
 */
#include "localization/LocalizedElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

void LocalizedElement::SetKey(std::string key) {
    Key = std::move(key);
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

void LocalizedElement::Refresh() {
    std::optional<std::string> text = LocalizationManager::Lookup(Key);
    if (!text) {
        return;
    }
    if (Text) {
        Text->SetText(*text);
    }
    if (Text2) {
        Text2->SetText(*text);
        const engine::FontId face = LocalizationManager::Face();
        // Falling back to FontEnglish matters when switching back from Japanese or Korean, since
        // the label would otherwise keep that language's face.
        Text2->Font = face == engine::FontId::Interface ? FontEnglish : face;
    }
}

void LocalizedElement::OnEnable() {
    // Only when neither field was assigned does the component adopt the label on its own object,
    // as rich or plain.
    if (!Text && !Text2) {
        if (auto* own = Object().GetComponent<engine::Text>()) {
            (own->RichText ? Text2 : Text) = own;
        }
    }
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] { Refresh(); });
    Refresh();
}

void LocalizedElement::OnDisable() {
    languageToken.Release();
}
