#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "weapons/PortalCard.h"

namespace engine {
class Button;
class SceneObject;
class Task;
class Text;
} // namespace engine
class PanelFrame;
class PortalCharacterItem;
class UIPanelWeapons;

// The portal: the draw buttons with their prices and timers, and the reveal of the drawn cards flying out of the
// portal one by one. A tap during the reveal lays the remaining cards down at once; a tap after it returns to the
// portal. The draws themselves are PortalRules'.
class UIPanelPortal : public engine::Component {
public:
    static constexpr float RefreshSeconds = 0.5f;
    static constexpr float FlySeconds = 0.3f;
    static constexpr float CardPauseSeconds = 0.31f;

    UIPanelWeapons* Controller = nullptr;
    PanelFrame* Frame = nullptr;
    engine::Button* ButtonPortalX1 = nullptr;
    engine::Button* ButtonPortalX10 = nullptr;
    engine::Button* ButtonPortalX5 = nullptr;
    engine::Button* ButtonVideoAd = nullptr;
    engine::Button* ButtonShowWeapons = nullptr;
    engine::Button* ButtonCardsContinue = nullptr;
    engine::Text* TextPriceCards1 = nullptr;
    engine::Text* TextPriceCardsAds = nullptr;
    engine::Text* TextVideoAdTimer = nullptr;
    engine::Text* TextClaimFreeWeaponsTimer = nullptr;
    engine::Text* TextFragments = nullptr;
    engine::SceneObject* ObjVideoAdAvailable = nullptr;
    engine::SceneObject* ObjVideoAdUnavailable = nullptr;
    engine::SceneObject* ObjFreeWeaponAvailable = nullptr;
    engine::SceneObject* ObjFreeWeaponUnavailable = nullptr;
    engine::SceneObject* ObjPortal = nullptr;
    engine::SceneObject* ObjCards = nullptr;
    engine::SceneObject* ObjCards1 = nullptr;
    engine::SceneObject* ObjCards10 = nullptr;
    engine::SceneObject* ObjTapToContinue = nullptr;
    std::vector<PortalCharacterItem*> Cards1;
    std::vector<PortalCharacterItem*> Cards10;
    engine::SceneObject* Portal = nullptr;
    float timer = 0.0f;

    static UIPanelPortal& Build(engine::SceneObject& parent, UIPanelWeapons& controller);

    void OnButtonPortalX1Click();
    void OnButtonPortalX10Click();
    void OnButtonPortalX5Click();
    void OnButtonVideoAdClick();
    // Whether a reveal is on screen.
    bool Revealing() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshButtons();
    void RefreshTimers();
    void RefreshFirstDraw();
    void ShowDrawn(const std::vector<PortalCard>& drawn);
    engine::Task ShowCards(std::vector<PortalCharacterItem*> cards);

    std::vector<std::uint64_t> tokens;
    bool skip = false;
    bool tapped = false;
    std::uint64_t reveal = 0;
};
