/*
 * Draws one upgrade row from the record and buys levels on a click. In Setup the level picks one
 * of two views, then the buy mode and the banked points decide the count, the price and whether
 * the purchase is affordable. A successful click runs Setup again, so the row shows its new level.
 * Upgrade has to be set before Setup is called.
 */
#include "prestige/ApgreidPrestige.h"

#include <string>

#include "art/ArchaeologistArt.h"
#include "common/BigNumberFormat.h"
#include "common/CurrencyType.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "prestige/ArchaeologistRules.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "prestige/PrestigeUpgradesMult.h"
#include "progress/Progress.h"

void ApgreidPrestige::Setup() {
    using M = PrestigeUpgradesManager;
    const std::int32_t level = ArchaeologistRules::Level(Upgrade);
    const bool atMax = ArchaeologistRules::IsAtMaxLevel(Upgrade, level);
    if (ObjMaxLevel) {
        ObjMaxLevel->SetActive(atMax);
    }
    if (ObjNotMaxLevel) {
        ObjNotMaxLevel->SetActive(!atMax);
    }
    // The index is checked against each table before use, so a kind outside them leaves the text
    // as it was.
    const auto k = static_cast<std::size_t>(Upgrade);
    if (TextName && k < M::Names().size()) {
        TextName->SetText(M::Names()[k]);
    }
    if (Icon) {
        Icon->SpriteName = ArchaeologistArt::IconName(Upgrade);
    }
    if (TextDescription && k < M::Descriptions().size()) {
        TextDescription->SetText(M::DescriptionText(Upgrade, level));
    }
    if (TextLevel) {
        TextLevel->SetText(LocalizationManager::Format("archaeologists.level", level));
    }
    const MultType mode = PrestigeUpgradesMult::CurrentType();
    if (TextPurchaseCount) {
        TextPurchaseCount->Object().SetActive(mode == MultType::max && !atMax);
    }
    // A row at its maximum stops here: no purchase is worked out and canPurchase keeps its earlier
    // value.
    if (atMax) {
        if (ButtonUpgrade) {
            ButtonUpgrade->Interactable = false;
        }
        return;
    }
    const double banked = Progress::game().PrestigePointsValue();
    const auto purchase = ArchaeologistRules::GetPurchase(Upgrade, level, mode, banked);
    if (mode == MultType::max) {
        canPurchase = purchase.Count;
        if (TextPurchaseCount) {
            TextPurchaseCount->SetText("x" + std::to_string(purchase.Count));
        }
    }
    const std::string price = BigNumberFormat::FormatNumber(purchase.Cost, BigNumberFormat::Notation::Scientific);
    // With 50 points banked and a next level at 80, the max mode gives Count 0 and Cost 80, so the
    // row shows 80 as unaffordable.
    const bool affordable = purchase.Count > 0 && purchase.Cost <= banked;
    if (PriceButton) {
        PriceButton->Set(price, CurrencyType::Prestige, affordable);
    } else if (TextPrice) {
        TextPrice->SetText(price);
    }
}

void ApgreidPrestige::OnClickUpgrade() {
    // The purchase is worked out again from the record, so a price that has gone stale on the row
    // is not what gets charged.
    if (ArchaeologistRules::BuyLevels(Upgrade, PrestigeUpgradesMult::CurrentType())) {
        Setup();
    }
}

void ApgreidPrestige::OnEnable() {
    if (ButtonUpgrade) {
        clickToken = ButtonUpgrade->AddOnClick([this] { OnClickUpgrade(); });
    }
}

void ApgreidPrestige::OnDisable() {
    if (ButtonUpgrade && clickToken != 0) {
        ButtonUpgrade->RemoveOnClick(clickToken);
    }
    clickToken = 0;
}
