/*
 * Lays out one character skin row and fills it from the catalogue and the progress record. Build
 * creates the parts once, with the buy button, the use button and the in-use mark in the same
 * spot, and Setup then decides which are visible. Setup can run again after a purchase or for
 * another index. Presses are not handled here; the buttons are public fields for the owner of the
 * row to connect.
 */
#include "weapons/UISkin.h"

#include "art/ArsenalArt.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/SkinsManager.h"

using engine::SceneObject;
using engine::TextAlignment;

UISkin& UISkin::Build(SceneObject& row) {
    auto& item = row.AddComponent<UISkin>();
    PanelKit::AddImage(row, "button_disabled", engine::Color::White(), true);
    const float h = row.GetTransform().SizeDelta.Y;
    // The picture is a square of side h - 8 that ends at x = h, so the name at h + 12 begins 12
    // after it.
    SceneObject& picture = PanelKit::At(row, "Picture", 8.0f, 4.0f, h - 8.0f, h - 8.0f);
    item.Picture = &PanelKit::AddImage(picture, "");
    item.Picture->RaycastTarget = false;
    item.TextName = &PanelKit::Value(PanelKit::Fill(row, "TextName", h + 12.0f, 0.0f, 330.0f, 0.0f), "",
                                     KitStyle::LabelSize, TextAlignment::MiddleLeft);
    item.TextName->Bold = true;
    constexpr float bw = 300.0f;
    auto button = [&row, h](const std::string& name) -> SceneObject& {
        return PanelKit::Anchored(row, name, {1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {bw, KitStyle::ButtonHeight});
    };
    item.ButtonBuy = &PanelKit::AddPriceButton(button("ButtonBuy"));
    item.ButtonActivate = &PanelKit::AddButton(button("ButtonActivate"), "button", "skins.use");
    item.ObjActive = &button("ObjActive");
    PanelKit::Label(*item.ObjActive, "skins.in_use", KitStyle::LabelSize, TextAlignment::MiddleCenter,
                    KitStyle::GoldColor)
        .Bold = true;
    // The promo skin's button leads to where codes are typed instead of showing a price.
    item.ObjPromo = &PanelKit::Fill(*item.ButtonBuy->Object().Find("Text"), "TextPromo");
    PanelKit::Label(*item.ObjPromo, "skins.promo", KitStyle::SmallSize);
    return item;
}

void UISkin::Setup(int index) {
    Index = index;
    // An index without a skin leaves the row looking as it did; only Index has changed by then.
    const SkinsManager::CharacterSkin* skin = SkinsManager::Character(index);
    if (!skin) {
        return;
    }
    const auto& g = Progress::game();
    IsEventSkin = skin->Event.has_value();
    EventType = skin->Event;
    EventSkinName = skin->EventSkinName;
    const bool owned = SkinsManager::OwnsCharacter(g, index);
    Picture->SpriteName = ArsenalArt::CharacterSprite(index);
    TextName->SetText(skin->Name);
    ButtonBuy->Object().SetActive(!owned);
    // PromoCodePrice is a marker kept in the price field, not an amount to show.
    const bool promo = skin->Price == SkinsManager::PromoCodePrice;
    ObjPromo->SetActive(promo);
    if (!owned) {
        const bool canBuy = SkinsManager::CanBuyCharacter(g, index);
        if (IsEventSkin) {
            ButtonBuy->Set(std::to_string(SkinsManager::EventSkinPrice(EventSkinName)), CurrencyType::Event, canBuy);
        } else if (promo) {
            // No balance is involved for a promo skin, so the button gets true instead of canBuy,
            // and its text and icon give way to the promo label.
            ButtonBuy->Set("", CurrencyType::Premium, true);
            ButtonBuy->Icon->Object().SetActive(false);
        } else {
            // The cast drops any fraction, so the price is written as a whole number without
            // decimals.
            ButtonBuy->Set(std::to_string(static_cast<long long>(skin->Price)), CurrencyType::Premium, canBuy);
        }
    }
    ButtonActivate->Object().SetActive(owned && g.ActiveCharacterSkin != index);
    ObjActive->SetActive(g.ActiveCharacterSkin == index);
}
