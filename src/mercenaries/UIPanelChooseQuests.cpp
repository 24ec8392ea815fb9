/*
 * Lets the player pick a quest offer for one mercenary, or redraw the offers for gems or a
 * rewarded ad. Setup must run first: it stores the mercenary's roster index, clears the selection
 * and fills the rows. Select then marks an offer and reveals the confirm button, and Confirm
 * passes mercenary and offer to QuestsManager. Offers are read from the progress record by index,
 * so a redraw goes through Setup again.
 */
#include "mercenaries/UIPanelChooseQuests.h"

#include "common/AdsManager.h"
#include "common/CurrencyType.h"
#include "common/kit/LazyList.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "localization/LocalizationManager.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelMercenaries.h"
#include "mercenaries/UIQuestItem.h"
#include "progress/Progress.h"

void UIPanelChooseQuests::OnEnable() {
    auto add = [this](engine::Button* b, auto handler) {
        if (b) {
            tokens.push_back(b->AddOnClick(handler));
        }
    };
    add(ButtonSelectQuest, [this] { Confirm(); });
    add(ButtonRerollGems, [this] { RerollGems(); });
    add(ButtonRerollAds, [this] { RerollAds(); });
}

// Tokens exist only for non-null buttons, in the order OnEnable subscribed them, so this list must
// keep that order. Without a gems button, tokens[1] belongs to the ads button, which is why i
// advances only on a match.
void UIPanelChooseQuests::OnDisable() {
    std::size_t i = 0;
    for (engine::Button* b : {ButtonSelectQuest, ButtonRerollGems, ButtonRerollAds}) {
        if (b && i < tokens.size()) {
            b->RemoveOnClick(tokens[i++]);
        }
    }
    tokens.clear();
}

void UIPanelChooseQuests::AddRow(int index, UIQuestItem& row) {
    if (index < 0) {
        return;
    }
    // Rows may register in any order: index 3 arriving first gives four entries, with 0 to 2 null.
    // Loops over Quests therefore test for null.
    if (Quests.size() <= static_cast<std::size_t>(index)) {
        Quests.resize(static_cast<std::size_t>(index) + 1, nullptr);
    }
    Quests[static_cast<std::size_t>(index)] = &row;
    row.PanelChooseQuests = this;
    row.Setup(index, currentMercenary);
    row.SetDimmed(selectedQuestIndex >= 0 && selectedQuestIndex != index);
}

void UIPanelChooseQuests::Setup(int mercenary) {
    // Cleared before FillRows, because AddRow dims a row according to this index.
    selectedQuestIndex = -1;
    currentMercenary = mercenary;
    Object().SetAsLastSibling();
    Object().SetActive(true);
    FillRows();
    if (ButtonSelectQuest) {
        ButtonSelectQuest->Object().SetActive(false);
    }
    if (PriceRerollGems) {
        PriceRerollGems->Set(LocalizationManager::Format("merc.reroll_price", QuestsManager::RerollPrice),
                             CurrencyType::Premium, Progress::game().PremiumMoneyValue() >= QuestsManager::RerollPrice);
    }
}

void UIPanelChooseQuests::FillRows() {
    // One row per offer: a row can never show an offer that is not there.
    const int offers = static_cast<int>(Progress::game().CurrentPossibleQuests.size());
    if (List) {
        List->SetCount(offers);
    }
    for (std::size_t i = 0; i < Quests.size(); ++i) {
        // Rows past the current offer count stay registered but are not refreshed.
        if (UIQuestItem* row = Quests[i]; row && static_cast<int>(i) < offers) {
            row->Setup(static_cast<int>(i), currentMercenary);
            row->SetDimmed(false);
        }
    }
}

void UIPanelChooseQuests::Select(UIQuestItem& row) {
    const int offers = static_cast<int>(Progress::game().CurrentPossibleQuests.size());
    if (row.CurrentIndex < 0 || row.CurrentIndex >= offers) {
        return;
    }
    selectedQuestIndex = row.CurrentIndex;
    for (UIQuestItem* q : Quests) {
        if (q) {
            q->SetDimmed(q != &row);
        }
    }
    if (ButtonSelectQuest) {
        ButtonSelectQuest->Object().SetActive(true);
    }
}

void UIPanelChooseQuests::Confirm() {
    auto& g = Progress::game();
    // Both indices are checked against the current lists, since either list can change size after
    // Setup or Select stored them.
    if (selectedQuestIndex < 0 || selectedQuestIndex >= static_cast<int>(g.CurrentPossibleQuests.size()) ||
        currentMercenary < 0 || currentMercenary >= static_cast<int>(g.Mercenaries.size())) {
        return;
    }
    auto& m = g.Mercenaries[static_cast<std::size_t>(currentMercenary)];
    if (!QuestsManager::IsIdle(m)) {
        return;
    }
    QuestsManager::StartQuest(m, g.CurrentPossibleQuests[static_cast<std::size_t>(selectedQuestIndex)]);
    Hide();
    if (PanelMercenaries) {
        PanelMercenaries->Setup(true);
    }
}

void UIPanelChooseQuests::RerollGems() {
    // On false the panel keeps its rows and selection.
    if (QuestsManager::RerollWithGems()) {
        Setup(currentMercenary);
    }
}

void UIPanelChooseQuests::RerollAds() {
    AdsManager::Instance()->ShowRewarded([this](bool success) {
        if (success) {
            QuestsManager::RerollAfterRewardedOffer();
            Setup(currentMercenary);
        }
    });
}

void UIPanelChooseQuests::Hide() {
    Object().SetActive(false);
}
