/*
 * Switches a buy button between showing a price and showing a plain state text; both setters also
 * write the flag behind Affordable, and a widget pointer left null is skipped.
 */
#include "common/kit/PriceButton.h"

#include "common/kit/KitStyle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

const char* PriceButton::IconOf(CurrencyType currency) {
    switch (currency) {
    case CurrencyType::Premium:
        return "icon_gem";
    case CurrencyType::Prestige:
        return "icon_fragment";
    case CurrencyType::WeaponFragments:
        return "icon_weapons";
    case CurrencyType::Event:
        return "icon_gift";
    case CurrencyType::Normal:
        break;
    }
    // Normal breaks out to here, as does a value outside the enum, so the result is never null.
    return "icon_gold";
}

void PriceButton::Set(const std::string& price, CurrencyType currency, bool canPay) {
    affordable = canPay;
    if (Icon) {
        Icon->SpriteName = IconOf(currency);
        // SetUnavailable may have hidden the icon, so a price set after it has to show it again.
        Icon->Object().SetActive(true);
    }
    if (Price) {
        Price->SetText(price);
        Price->Color = canPay ? KitStyle::TextColor : KitStyle::PriceShortColor;
    }
    if (Button) {
        Button->Interactable = canPay;
    }
}

void PriceButton::SetUnavailable(const std::string& text) {
    affordable = false;
    if (Icon) {
        Icon->Object().SetActive(false);
    }
    if (Price) {
        Price->SetText(text);
        Price->Color = KitStyle::DimTextColor;
    }
    if (Button) {
        Button->Interactable = false;
    }
}
