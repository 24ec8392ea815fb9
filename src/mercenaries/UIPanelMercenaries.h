#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine
class LazyList;
class PanelFrame;
class PriceButton;
class UIPanelChooseQuests;
class UIPanelDiscardMercenary;
class UIPanelHireMercenary;
class UIPanelMercenariesItem;
class UIPanelReviveMercenary;

// The roster panel: a row per mercenary, the count and limit, the hire button, the slot purchase and the
// free-recruit countdown. While shown it refreshes once a second; when it closes the main screen's mercenary mark
// is brought up to date. Rows are made as they scroll into view and kept.
class UIPanelMercenaries : public engine::Component {
public:
    // The time to the next free recruit, on the panel and on the hire dialog alike.
    static void ShowFreeRecruitTimer(engine::Text* text);

    struct AvatarEntry {
        std::string Sprite;
        engine::Vector2 AnchoredPosition;
        engine::Vector2 SizeDelta;
    };

    UIPanelHireMercenary* PanelHireMercenary = nullptr;
    UIPanelChooseQuests* PanelSelectQuest = nullptr;
    UIPanelDiscardMercenary* PanelDiscardMercenary = nullptr;
    UIPanelReviveMercenary* PanelReviveMercenary = nullptr;
    engine::SceneObject* PanelHelp = nullptr;
    PanelFrame* Frame = nullptr;
    LazyList* List = nullptr;
    // Rows by index, as made; nullptr for one not made yet.
    std::vector<UIPanelMercenariesItem*> Mercenaries;
    engine::Button* ButtonInformation = nullptr;
    engine::Button* ButtonClose = nullptr;
    engine::Button* ButtonBuyMercenaryFree = nullptr;
    engine::Button* ButtonBuyMercenaryMoney = nullptr;
    engine::Button* ButtonIncreaseMercenariesLimit = nullptr;
    PriceButton* PriceMercenariesLimit = nullptr;
    engine::Text* TextMercenariesCount = nullptr;
    engine::Text* TextTimerFreeMercenary = nullptr;
    engine::SceneObject* ObjTutorial = nullptr;
    // The clock check before a collection: its cover, message and the button that dismisses a refusal.
    engine::SceneObject* ObjClockCheck = nullptr;
    engine::Text* TextClockCheck = nullptr;
    engine::Button* ButtonClockCheckOk = nullptr;
    // Where the resources fly to: the gold, gem and archaeology counters.
    engine::SceneObject* CounterGold = nullptr;
    engine::SceneObject* CounterGems = nullptr;
    engine::SceneObject* CounterPrestige = nullptr;
    std::vector<AvatarEntry> CharacterAvatars;
    float timer = 0.0f;

    void Setup(bool firstSetup);
    void UpdateRecruit();
    void ShowTutorialStartQuest();
    void ShowAnimFlying(UIPanelMercenariesItem& row, const std::string& rewardType);
    void TimeLapse();
    // A row was made by the list: it belongs to the roster entry of the same index.
    void AddRow(int index, UIPanelMercenariesItem& row);
    // While the hire dialog rolls a mercenary the panel rests as if hidden: no handlers and no refresh.
    void Suspend(bool suspended);
    bool Suspended() const { return suspended; }
    const AvatarEntry* Avatar(int avatarId) const;

    // The clock check's screens.
    void ShowClockChecking();
    void ShowClockProblem(const std::string& textKey);
    void HideClockCheck();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Attach();
    void Detach();
    void Hire();
    void BuySlot();
    void RefreshCountAndPrice();
    void RefreshFirstHireLock();

    std::vector<std::uint64_t> tokens;
    bool attached = false;
    bool suspended = false;
};
