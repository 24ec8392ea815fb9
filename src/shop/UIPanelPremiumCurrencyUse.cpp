/*
 * Shows what gems can buy and passes each purchase on to GemRules, which holds the prices and
 * effects. OnEnable connects the buttons and fills the texts, and OnDisable undoes the
 * connections. While the panel is open, Update refreshes the prices each frame and LateUpdate runs
 * the costlier Setup on a timer. The quick evacuation text is handled apart, because Setup
 * rewrites it only when the top score has changed.
 */
#include "shop/UIPanelPremiumCurrencyUse.h"

#include <string>

#include "common/BigNumberFormat.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "progress/Progress.h"
#include "shop/GemRules.h"

namespace {

std::string Notation(double value) {
    return BigNumberFormat::FormatNumber(value, BigNumberFormat::CurrentNotation());
}

// A price without a value means there is nothing left to buy, so the button shows as sold out.
// Otherwise it shows the price and whether the balance covers it.
void ShowPrice(PriceButton* button, std::optional<std::int32_t> price) {
    if (!button) {
        return;
    }
    if (!price) {
        button->SetUnavailable(LocalizationManager::GetLocalizedElement("gems.sold_out"));
        return;
    }
    button->Set(std::to_string(*price), CurrencyType::Premium, GemRules::CanPay(price));
}

} // namespace

void UIPanelPremiumCurrencyUse::Setup() {
    auto& g = Progress::game();
    if (TextCountAutoTap) {
        TextCountAutoTap->SetText(
            LocalizationManager::Format("gems.auto_taps_count", g.AutoTapsBought * GemRules::AutoTapsPerPack));
    }
    if (TextCountDamageMult) {
        TextCountDamageMult->SetText(
            LocalizationManager::Format("gems.multiplier_count", static_cast<int>(GemRules::DamageMultiplier())));
    }
    // The arrays count from 0 but GemRules numbers the time lapses from 1, hence i + 1 here and in
    // the purchase below.
    for (int i = 0; i < GemRules::TimeLapseCount; ++i) {
        if (engine::Text* text = TextTimelapse[static_cast<std::size_t>(i)]) {
            text->SetText(LocalizationManager::Format("gems.timelapse_gold", Notation(GemRules::TimeLapseGold(i + 1))));
        }
    }
    // Both sides are cast to float so that an unchanged score compares equal. Above 16777216 a
    // float cannot tell all neighbouring whole numbers apart, so a rise of one may not trigger the
    // rewrite.
    if (static_cast<float>(g.TopScoreValue()) != prevHighLevel) {
        prevHighLevel = static_cast<float>(g.TopScoreValue());
        SetupQuickEvacuation();
    }
    RefreshButtons();
}

void UIPanelPremiumCurrencyUse::SetupQuickEvacuation() {
    if (TextQuickEvacuationValue) {
        TextQuickEvacuationValue->SetText(
            LocalizationManager::Format("gems.quick_evacuation_value", Notation(GemRules::QuickEvacuationPoints())));
    }
}

void UIPanelPremiumCurrencyUse::RefreshButtons() {
    ShowPrice(ButtonAutoTap, GemRules::AutoTapPrice());
    ShowPrice(ButtonDamageMultiplier, GemRules::DamageMultiplierPrice());
    for (int i = 0; i < GemRules::TimeLapseCount; ++i) {
        ShowPrice(ButtonTimelapse[static_cast<std::size_t>(i)], GemRules::TimeLapsePrices[static_cast<std::size_t>(i)]);
    }
    ShowPrice(ButtonQuickEvacuation, GemRules::QuickEvacuationPrice);
}

void UIPanelPremiumCurrencyUse::OnEnable() {
    // Connects one purchase and keeps its token for OnDisable. The texts are rebuilt at once only
    // if the purchase succeeded and the caller asked for it.
    auto listen = [this](PriceButton* price, auto buy, bool setup) {
        if (price && price->Button) {
            tokens.emplace_back(price->Button, price->Button->AddOnClick([this, buy, setup] {
                if (buy() && setup) {
                    Setup();
                }
            }));
        }
    };
    listen(
        ButtonAutoTap, [] { return GemRules::BuyAutoTap(); }, true);
    listen(
        ButtonDamageMultiplier, [] { return GemRules::BuyDamageMultiplier(); }, true);
    for (int i = 0; i < GemRules::TimeLapseCount; ++i) {
        listen(
            ButtonTimelapse[static_cast<std::size_t>(i)], [i] { return GemRules::BuyTimeLapse(i + 1); }, true);
    }
    // The half-second refresh catches the quick evacuation up.
    listen(
        ButtonQuickEvacuation, [] { return GemRules::BuyQuickEvacuation(); }, false);
    if (ButtonClose) {
        tokens.emplace_back(ButtonClose, ButtonClose->AddOnClick([this] { Object().SetActive(false); }));
    }
    // Setup alone would leave the quick evacuation text in the old language while the top score
    // stays the same, so it is rewritten explicitly. The same holds on opening.
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] {
        Setup();
        SetupQuickEvacuation();
    });
    timer = 0.0f;
    Setup();
    SetupQuickEvacuation();
}

// Without this, each reopening would add a second set of handlers and one press would buy twice.
void UIPanelPremiumCurrencyUse::OnDisable() {
    for (auto& [button, token] : tokens) {
        button->RemoveOnClick(token);
    }
    tokens.clear();
    languageToken.Release();
}

void UIPanelPremiumCurrencyUse::Update() {
    RefreshButtons();
}

void UIPanelPremiumCurrencyUse::LateUpdate() {
    timer += GetWorld().Time().DeltaTime;
    if (timer >= SetupInterval) {
        // The overshoot is dropped, not carried over: with frames of 0.2 seconds the refresh comes
        // every 0.6.
        timer = 0.0f;
        Setup();
    }
}
