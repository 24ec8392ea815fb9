#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
}
class LazyList;
class PriceButton;
class UIPanelMercenaries;
class UIQuestItem;

// Sends one mercenary on a quest: the offers with their rewards for this mercenary, a mark, the confirm button
// and the two rerolls. There is one row per offer, never more.
class UIPanelChooseQuests : public engine::Component {
public:
    UIPanelMercenaries* PanelMercenaries = nullptr;
    LazyList* List = nullptr;
    // Rows by offer index, as made.
    std::vector<UIQuestItem*> Quests;
    engine::Button* ButtonRerollAds = nullptr;
    engine::Button* ButtonRerollGems = nullptr;
    PriceButton* PriceRerollGems = nullptr;
    engine::Button* ButtonSelectQuest = nullptr;
    engine::Button* ButtonClose = nullptr;
    int currentMercenary = -1;
    int selectedQuestIndex = -1;

    void Setup(int mercenary);
    void Select(UIQuestItem& row);
    void AddRow(int index, UIQuestItem& row);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Confirm();
    void RerollGems();
    void RerollAds();
    void Hide();
    void FillRows();

    std::vector<std::uint64_t> tokens;
};
