/*
 * Asks whether to revive a dead mercenary and carries out the answer. Setup stores the roster
 * index and the kind of offer, fills in the question and shows the panel; the two buttons then act
 * on that stored pair. Yes revives through QuestsManager and refreshes the roster panel, while No
 * falls back from a bonus life to gems, or closes.
 */
#include "mercenaries/UIPanelReviveMercenary.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelMercenaries.h"
#include "progress/Progress.h"

void UIPanelReviveMercenary::OnEnable() {
    if (ButtonYes) {
        tokens.push_back(ButtonYes->AddOnClick([this] { Yes(); }));
    }
    if (ButtonNo) {
        tokens.push_back(ButtonNo->AddOnClick([this] { No(); }));
    }
}

void UIPanelReviveMercenary::OnDisable() {
    std::size_t i = 0;
    // Walks the buttons in the order OnEnable subscribed them. The counter moves only for a button
    // that exists, so without ButtonYes the first token goes to ButtonNo.
    for (engine::Button* b : {ButtonYes, ButtonNo}) {
        if (b && i < tokens.size()) {
            b->RemoveOnClick(tokens[i++]);
        }
    }
    tokens.clear();
}

void UIPanelReviveMercenary::Setup(int index, bool freeLive) {
    const auto& list = Progress::game().Mercenaries;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return;
    }
    currentMercenary = index;
    isFreeLive = freeLive;
    const auto& m = list[static_cast<std::size_t>(index)];
    std::string text = LocalizationManager::GetLocalizedElement(freeLive ? "merc.revive_free" : "merc.revive_gems");
    const std::string value = freeLive ? m.Name : std::to_string(QuestsManager::GetRevivalPrices(m.Level));
    // Replaces the first marker only; a text without one is shown unchanged. The free offer
    // inserts the mercenary's name, the gem offer the price for its level.
    if (const auto at = text.find("{X}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    if (TextRevivePrice) {
        TextRevivePrice->SetText(text);
    }
    Object().SetAsLastSibling();
    Object().SetActive(true);
}

void UIPanelReviveMercenary::Yes() {
    auto& list = Progress::game().Mercenaries;
    // Checked again at the click, because the roster is looked up afresh by the stored index.
    if (currentMercenary < 0 || currentMercenary >= static_cast<int>(list.size())) {
        Hide();
        return;
    }
    auto& m = list[static_cast<std::size_t>(currentMercenary)];
    const bool revived = isFreeLive ? QuestsManager::ReviveWithBonusLife(m) : QuestsManager::ReviveWithGems(m);
    if (!revived) {
        // Too few gems: the question stays.
        return;
    }
    Hide();
    if (PanelMercenaries) {
        PanelMercenaries->Setup(true);
    }
}

void UIPanelReviveMercenary::No() {
    if (isFreeLive) {
        // This call clears isFreeLive, so a second No closes the panel.
        Setup(currentMercenary, false);
    } else {
        Hide();
    }
}

void UIPanelReviveMercenary::Hide() {
    Object().SetActive(false);
}
