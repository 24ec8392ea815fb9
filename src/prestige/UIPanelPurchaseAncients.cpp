/*
 * Opening the panel draws offers if none were drawn yet and clears the details; pressing an offer
 * leads to SelectAncient, which fills in the details and reveals the buttons. A hire draws new
 * offers and hides the panel, while a reroll draws them and leaves it open. Click handlers are
 * attached on enable and removed on disable.
 */
#include "prestige/UIPanelPurchaseAncients.h"

#include <cmath>

#include "common/AdsManager.h"
#include "common/BigNumberFormat.h"
#include "common/CurrencyType.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "online/Analytics.h"
#include "prestige/PanelPrestigeUpgrades.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "prestige/UIPanelPurchaseAncientsItem.h"
#include "progress/Progress.h"

UIPanelPurchaseAncients* UIPanelPurchaseAncients::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        return nullptr;
    }
    // An object with the right name but without the component is passed over; the result is null
    // when none has it or there is no World.
    for (engine::SceneObject* o : world->Scenes().FindAll("PanelHireArchaeologists")) {
        if (auto* panel = o->GetComponent<UIPanelPurchaseAncients>()) {
            return panel;
        }
    }
    return nullptr;
}

void UIPanelPurchaseAncients::GenerateOptions() {
    // Keeps OnEnable from drawing again, so closing and reopening the panel shows the same offers.
    generatedOptions = true;
    offers = ArchaeologistRules::GenerateOptions();
    for (std::size_t j = 0; j < Ancients.size(); ++j) {
        if (!Ancients[j]) {
            continue;
        }
        // With 2 offers in 3 slots, indexes 0 and 1 are set up and index 2 is hidden.
        const bool shown = j < offers.size();
        Ancients[j]->Object().SetActive(shown);
        if (shown) {
            Ancients[j]->Setup(offers[j]);
        }
    }
    if (ObjAllHired) {
        ObjAllHired->SetActive(offers.empty());
    }
}

void UIPanelPurchaseAncients::Setup() {
    if (ObjAncientInfo) {
        ObjAncientInfo->SetActive(false);
    }
    // Nothing is selected at this point, but SelectedUpgrade still holds the last or default kind,
    // so the button stays hidden until SelectAncient sets it.
    if (ButtonPurchase) {
        ButtonPurchase->Object().SetActive(false);
    }
    if (TextAncientsCount) {
        TextAncientsCount->SetText(
            LocalizationManager::Format("archaeologists.hired_count", ArchaeologistRules::HiredCount()));
    }
    for (engine::Button* reroll : {ButtonReroll, ButtonRerollAds}) {
        if (reroll) {
            reroll->Object().SetActive(false);
        }
    }
    // Only whether the gems suffice is settled here; SelectAncient decides whether the reroll
    // buttons are seen at all.
    const bool canReroll = Progress::game().PremiumMoneyValue() >= ArchaeologistRules::RerollGems;
    // A price button takes both the text and the affordable state; the plain button is switched
    // directly only when there is none.
    if (RerollPrice) {
        RerollPrice->Set(
            BigNumberFormat::FormatNumber(ArchaeologistRules::RerollGems, BigNumberFormat::Notation::Scientific),
            CurrencyType::Premium, canReroll);
    } else if (ButtonReroll) {
        ButtonReroll->Interactable = canReroll;
    }
}

void UIPanelPurchaseAncients::SelectAncient(UIPanelPurchaseAncientsItem& item) {
    using M = PrestigeUpgradesManager;
    SelectedUpgrade = item.Upgrade;
    // The kind is the index into the text tables; one past their end leaves the label as it was.
    const auto k = static_cast<std::size_t>(SelectedUpgrade);
    if (ObjAncientInfo) {
        ObjAncientInfo->SetActive(true);
    }
    if (TextName && k < M::Names().size()) {
        TextName->SetText(M::Names()[k]);
    }
    if (TextDescription && k < M::DescriptionsGeneric().size()) {
        TextDescription->SetText(M::DescriptionGenericText(SelectedUpgrade));
    }
    // Once the hired count reaches the limit, both rerolls stay hidden, the one for gems and the
    // one for an ad.
    const bool rerolls = ArchaeologistRules::HiredCount() < ArchaeologistRules::RerollHiredLimit;
    for (engine::Button* reroll : {ButtonReroll, ButtonRerollAds}) {
        if (reroll) {
            reroll->Object().SetActive(rerolls);
        }
    }
    // The price does not depend on the kind, so every offer of one draw costs the same.
    price = ArchaeologistRules::HirePrice();
    const std::string text = BigNumberFormat::FormatNumber(price, BigNumberFormat::Notation::Scientific);
    const bool affordable = Progress::game().PrestigePointsValue() >= static_cast<double>(price);
    if (ButtonPurchase) {
        ButtonPurchase->Object().SetActive(true);
    }
    if (PurchasePrice) {
        PurchasePrice->Set(text, CurrencyType::Prestige, affordable);
    } else {
        if (TextPrice) {
            TextPrice->SetText(text);
        }
        if (ButtonPurchase) {
            ButtonPurchase->Interactable = affordable;
        }
    }
    // All slots are cleared before the pressed one is marked, so the previous choice loses its
    // highlight.
    for (UIPanelPurchaseAncientsItem* offer : Ancients) {
        if (offer) {
            offer->Select(false);
        }
    }
    item.Select(true);
}

void UIPanelPurchaseAncients::OnClickPurchase() {
    // A refused hire leaves the panel open with its offers and selection unchanged.
    if (!ArchaeologistRules::Hire(SelectedUpgrade)) {
        return;
    }
    // Drawn before closing, because generatedOptions stays true and the next opening would
    // otherwise show the kind just hired.
    GenerateOptions();
    OnClickClose();
}

void UIPanelPurchaseAncients::OnClickReroll() {
    if (ArchaeologistRules::RerollWithGems()) {
        GenerateOptions();
        // The selected kind may not be among the new offers, so its details and purchase button
        // are hidden again.
        Setup();
    }
}

void UIPanelPurchaseAncients::OnClickRerollAds() {
    AdsManager::Instance()->ShowRewarded([this](bool success) {
        // An ad that does not succeed keeps the current offers and logs no event.
        if (!success) {
            return;
        }
        GenerateOptions();
        Setup();
        Analytics::LogEvent("AD_Reroll_Ancients");
    });
}

void UIPanelPurchaseAncients::OnClickClose() {
    Object().SetActive(false);
}

void UIPanelPurchaseAncients::OnEnable() {
    if (ButtonPurchase) {
        purchaseToken = ButtonPurchase->AddOnClick([this] { OnClickPurchase(); });
    }
    if (ButtonReroll) {
        rerollToken = ButtonReroll->AddOnClick([this] { OnClickReroll(); });
    }
    if (ButtonRerollAds) {
        rerollAdsToken = ButtonRerollAds->AddOnClick([this] { OnClickRerollAds(); });
    }
    if (ObjAncientInfo) {
        ObjAncientInfo->SetActive(false);
    }
    if (!generatedOptions) {
        GenerateOptions();
    }
    // Run at every opening, even with the offers kept, since the hired count and the gems may have
    // changed meanwhile.
    Setup();
}

void UIPanelPurchaseAncients::OnDisable() {
    if (ButtonPurchase && purchaseToken != 0) {
        ButtonPurchase->RemoveOnClick(purchaseToken);
    }
    if (ButtonReroll && rerollToken != 0) {
        ButtonReroll->RemoveOnClick(rerollToken);
    }
    if (ButtonRerollAds && rerollAdsToken != 0) {
        ButtonRerollAds->RemoveOnClick(rerollAdsToken);
    }
    // Zero means no handler is attached, so a later disable does not remove an old token again.
    purchaseToken = rerollToken = rerollAdsToken = 0;
    // However the panel was closed, the list behind it shows what changed.
    if (auto* list = PanelPrestigeUpgrades::Find(); list && list->Object().ActiveInHierarchy()) {
        list->Refresh();
    }
}
