/*
 * Shows one offered quest as a row and reports clicks on it to the quest choice panel. Setup looks
 * up the offer and the mercenary in the record by index, since the reward text depends on both.
 * Dimming is switched separately through SetDimmed and is not touched by Setup.
 */
#include "mercenaries/UIQuestItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelChooseQuests.h"
#include "progress/Progress.h"

void UIQuestItem::OnEnable() {
    if (Button) {
        token = Button->AddOnClick([this] {
            if (PanelChooseQuests) {
                PanelChooseQuests->Select(*this);
            }
        });
    }
}

void UIQuestItem::OnDisable() {
    // Zero marks a row with no subscription; resetting it below keeps a second disable from
    // removing the same handler twice.
    if (Button && token != 0) {
        Button->RemoveOnClick(token);
    }
    token = 0;
}

void UIQuestItem::Setup(int index, int mercenary) {
    const auto& g = Progress::game();
    // Both indexes are stored before the range check, so they change even when the texts and icons
    // are left as they were.
    CurrentIndex = index;
    currentMercenary = mercenary;
    if (index < 0 || index >= static_cast<int>(g.CurrentPossibleQuests.size()) || mercenary < 0 ||
        mercenary >= static_cast<int>(g.Mercenaries.size())) {
        return;
    }
    const auto& offer = g.CurrentPossibleQuests[static_cast<std::size_t>(index)];
    const auto& m = g.Mercenaries[static_cast<std::size_t>(mercenary)];
    if (TextName) {
        TextName->SetText(LocalizationManager::Format(
            "merc.quest_reward", QuestsManager::GetRewardDescriptionText(m, offer.RewardType, offer.RewardQty)));
    }
    if (TextDescription) {
        TextDescription->SetText(LocalizationManager::Format(
            "merc.quest_time", QuestsManager::GetQuestDurationDescription(offer.QuestDuration)));
    }
    const std::pair<engine::SceneObject*, const char*> icons[] = {{ObjRewardNewMercenary, "NewMercenary"},
                                                                  {ObjRewardGold, "Gold"},
                                                                  {ObjRewardPrestigePoints, "PrestigePoints"},
                                                                  {ObjRewardGems, "Gems"},
                                                                  {ObjRewardWeaponFragments, "WeaponFragments"}};
    // Every icon present is set, not just the matching one, so a reused row loses its earlier
    // icon. A reward type outside the table hides them all.
    for (auto [icon, type] : icons) {
        if (icon) {
            icon->SetActive(offer.RewardType == type);
        }
    }
}

void UIQuestItem::SetDimmed(bool dimmed) {
    if (ObjTint) {
        ObjTint->SetActive(dimmed);
    }
}
