/*
 * Runs the yes/no question put before a mercenary is buried or discarded. Setup stores the roster
 * index and the chosen action, fills in the texts and shows the panel. Yes passes the stored index
 * to QuestsManager, hides the panel and has the roster panel refresh, while No just hides it.
 */
#include "mercenaries/UIPanelDiscardMercenary.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelMercenaries.h"
#include "progress/Progress.h"

namespace {

// Replaces the first {X} with the name; a text without that mark comes back unchanged.
std::string WithName(const std::string& key, const std::string& name) {
    std::string text = LocalizationManager::GetLocalizedElement(key);
    if (const auto at = text.find("{X}"); at != std::string::npos) {
        text.replace(at, 3, name);
    }
    return text;
}

} // namespace

void UIPanelDiscardMercenary::OnEnable() {
    if (ButtonYes) {
        tokens.push_back(ButtonYes->AddOnClick([this] { Yes(); }));
    }
    if (ButtonNo) {
        tokens.push_back(ButtonNo->AddOnClick([this] { Hide(); }));
    }
}

void UIPanelDiscardMercenary::OnDisable() {
    std::size_t i = 0;
    // Tokens carry no button, so this order must match OnEnable. A null button took no token there
    // and uses none up here.
    for (engine::Button* b : {ButtonYes, ButtonNo}) {
        if (b && i < tokens.size()) {
            b->RemoveOnClick(tokens[i++]);
        }
    }
    tokens.clear();
}

void UIPanelDiscardMercenary::Setup(int index, bool discard) {
    const auto& list = Progress::game().Mercenaries;
    // A bad index returns before anything is stored or shown.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return;
    }
    isDiscard = discard;
    currentMercenary = index;
    const std::string& name = list[static_cast<std::size_t>(index)].Name;
    if (TextBury) {
        TextBury->SetText(WithName("merc.bury_question", name));
        TextBury->Object().SetActive(!discard);
    }
    if (TextDiscard) {
        TextDiscard->SetText(WithName("merc.discard_question", name));
        TextDiscard->Object().SetActive(discard);
    }
    if (Title) {
        Title->SetText(LocalizationManager::GetLocalizedElement(discard ? "merc.discard" : "merc.bury"));
    }
    Object().SetAsLastSibling();
    Object().SetActive(true);
}

void UIPanelDiscardMercenary::Yes() {
    if (isDiscard) {
        QuestsManager::DiscardMercenary(currentMercenary);
    } else {
        QuestsManager::BuryMercenary(currentMercenary);
    }
    Hide();
    if (PanelMercenaries) {
        // A full setup reapplies the pictures too, since a row's index may now stand for another
        // mercenary.
        PanelMercenaries->Setup(true);
    }
}

void UIPanelDiscardMercenary::Hide() {
    Object().SetActive(false);
}
