/*
 * Shows one currency balance from the progress record. BuildInHeader creates the icon and text and
 * ties them to a new component; Update then reads the record afresh, so code that changes a
 * balance has no need to notify this one.
 */
#include "shop/UICurrency.h"

#include "common/BigNumberFormat.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/Progress.h"

namespace {

std::string Notation(double value) {
    return BigNumberFormat::FormatNumber(value, BigNumberFormat::CurrentNotation());
}

} // namespace

UICurrency& UICurrency::BuildInHeader(engine::SceneObject& panel, CurrencyType currency) {
    // Anchor and pivot are both the top right corner, so the negative offset moves the chip left,
    // past the margin and the close button, with 24 to spare.
    constexpr float Width = 300.0f;
    engine::SceneObject& chip = PanelKit::Anchored(panel, "UICurrency", {1.0f, 0.0f}, {1.0f, 0.0f},
                                                   {-(KitStyle::Margin + KitStyle::CloseButtonSize + 24.0f), 28.0f},
                                                   {Width, 80.0f});
    PanelKit::AddImage(PanelKit::At(chip, "Icon", 0.0f, 12.0f, 56.0f, 56.0f), PriceButton::IconOf(currency))
        .RaycastTarget = false;
    auto& balance = chip.AddComponent<UICurrency>();
    balance.Currency = currency;
    // The text starts at 66, which is the icon's 56 plus a gap of 10. Gems get their own colour;
    // every other currency uses the gold one.
    balance.Text = &PanelKit::Number(PanelKit::Fill(chip, "Text", 66.0f, 0.0f, 0.0f, 0.0f), "", KitStyle::LabelSize + 4,
                                     engine::TextAlignment::MiddleLeft,
                                     currency == CurrencyType::Premium ? KitStyle::GemColor : KitStyle::GoldColor);
    balance.Text->Bold = true;
    return balance;
}

// Does nothing until a text is assigned, so the component can exist before its label does.
void UICurrency::Update() {
    if (!Text) {
        return;
    }
    const auto& g = Progress::game();
    switch (Currency) {
    case CurrencyType::Normal:
        Text->SetText(Notation(g.MoneyValue()));
        break;
    case CurrencyType::Premium:
        Text->SetText(Notation(g.PremiumMoneyValue()));
        break;
    case CurrencyType::Prestige:
        // The total comes first and the current run's points follow in brackets, each formatted on
        // its own.
        Text->SetText(Notation(g.PrestigePointsValue()) + " (" + Notation(g.CurrentRunPrestigePoints) + ")");
        break;
    case CurrencyType::WeaponFragments:
        Text->SetText(Notation(g.WeaponFragments));
        break;
    case CurrencyType::Event:
        Text->SetText(Notation(g.EventCurrencyNewYear));
        break;
    }
}
