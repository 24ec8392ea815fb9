#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "prestige/ArchaeologistRules.h"
#include "prestige/PrestigeUpgradeType.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine
class PriceButton;
class UIPanelPurchaseAncientsItem;

// The hiring panel: up to three offers of unhired kinds, the details and hire price of the selected one, and the
// rerolls. The offers stay the same between openings until a hire, a reroll or a reset draws new ones.
class UIPanelPurchaseAncients : public engine::Component {
public:
    std::array<UIPanelPurchaseAncientsItem*, ArchaeologistRules::OfferSlots> Ancients{};
    engine::Button* ButtonPurchase = nullptr;
    ::PriceButton* PurchasePrice = nullptr;
    engine::Button* ButtonReroll = nullptr;
    ::PriceButton* RerollPrice = nullptr;
    engine::Button* ButtonRerollAds = nullptr;
    // The frame's own close button; the frame hides the panel.
    engine::Button* ButtonClose = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextDescription = nullptr;
    engine::Text* TextAncientsCount = nullptr;
    engine::Text* TextPrice = nullptr;
    engine::SceneObject* ObjAncientInfo = nullptr;
    // Shown when every hireable kind is hired and nothing is left to offer.
    engine::SceneObject* ObjAllHired = nullptr;
    PrestigeUpgradeType SelectedUpgrade = PrestigeUpgradeType::UpgradeCostReduction;
    float price = 0.0f;
    bool generatedOptions = false;

    static UIPanelPurchaseAncients* Find();

    void GenerateOptions();
    void Setup();
    void SelectAncient(UIPanelPurchaseAncientsItem& item);
    void OnClickPurchase();
    void OnClickReroll();
    void OnClickRerollAds();
    // Hides the panel; the list behind it re-evaluates its rows.
    void OnClickClose();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<PrestigeUpgradeType> offers;
    std::uint64_t purchaseToken = 0;
    std::uint64_t rerollToken = 0;
    std::uint64_t rerollAdsToken = 0;
};
