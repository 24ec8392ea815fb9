#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class PanelFrame;
class PriceButton;
class RandomRewardScroller;
class UIPanelMercenaries;

// The hire dialog: a free or paid hire, the quality roulette spun to the new mercenary's quality, then the
// mercenary revealed. The mercenary is in the roster from the moment the roulette starts; the spin only shows it.
class UIPanelHireMercenary : public engine::Component {
public:
    // Each reveal step scales one part up over this many seconds of frame time.
    static constexpr float RevealStepSeconds = 0.2f;
    static constexpr float AvatarScale = 2.0f;
    static constexpr float TextScale = 1.625f;

    UIPanelMercenaries* PanelMercenaries = nullptr;
    RandomRewardScroller* RewardScroller = nullptr;
    PanelFrame* Frame = nullptr;
    bool isFree = false;
    engine::Button* ButtonBuyMercenaryFree = nullptr;
    engine::Button* ButtonBuyMercenaryMoney = nullptr;
    PriceButton* PriceBuyMercenaryMoney = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextQuality = nullptr;
    engine::Image* AvatarImage = nullptr;
    engine::SceneObject* AvatarRect = nullptr;
    engine::SceneObject* RootAvatar = nullptr;
    engine::Text* TextTimerFreeMercenary = nullptr;
    engine::SceneObject* ObjTutorialHire = nullptr;
    engine::SceneObject* ObjTutorialClose = nullptr;
    bool isAnim = false;
    bool is_tutorial = false;
    float timer = 0.0f;

    void Setup(bool free);
    // Opens the dialog in free mode for the recruit a quest brought, already in the roster, and rolls it at once.
    void ShowRecruit(int index);
    // Called by the roulette when it stops: the reveal.
    void ShowAvatar();
    void UpdateRecruit();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HireFree();
    void HirePaid();
    // Rolls the roulette to the mercenary at this roster index.
    void GenerateMercenary(int index);
    engine::Task Reveal();

    std::vector<std::uint64_t> tokens;
};
