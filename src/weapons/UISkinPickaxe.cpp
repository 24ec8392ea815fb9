/*
 * Lays out one pickaxe skin row and fills it from the catalogue and the progress record. Build
 * places the parts once; Setup can then run repeatedly, after a purchase, an activation or a
 * change of forge level. The forge level drives the level text, the colour of the name and the
 * description. Presses are connected by the panel that makes the row.
 */
#include "weapons/UISkinPickaxe.h"

#include "art/ArsenalArt.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "common/kit/QualityMarker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/PickaxeForge.h"
#include "weapons/SkinsManager.h"

using engine::SceneObject;
using engine::TextAlignment;

UISkinPickaxe& UISkinPickaxe::Build(SceneObject& row) {
    auto& item = row.AddComponent<UISkinPickaxe>();
    PanelKit::AddImage(row, "button_disabled", engine::Color::White(), true);
    const float h = row.GetTransform().SizeDelta.Y;
    const float pic = 150.0f;
    // Centred vertically: in a row 240 high the picture starts 45 from the top.
    SceneObject& picture = PanelKit::At(row, "Picture", 12.0f, (h - pic) * 0.5f, pic, pic);
    item.Picture = &PanelKit::AddImage(picture, "");
    item.Picture->RaycastTarget = false;
    constexpr float textX = 180.0f;
    constexpr float buttonsW = 270.0f;
    // The top inset of 10 and the bottom inset of h - 64 leave a strip 54 high whatever the row
    // height, matching the level text beside it.
    item.TextName = &PanelKit::Value(PanelKit::Fill(row, "TextName", textX, 10.0f, buttonsW + 100.0f, h - 64.0f), "",
                                     KitStyle::LabelSize, TextAlignment::MiddleLeft);
    item.TextName->Bold = true;
    SceneObject& level =
        PanelKit::Anchored(row, "TextLevel", {1.0f, 0.0f}, {1.0f, 0.0f}, {-buttonsW - 24.0f, 10.0f}, {90.0f, 54.0f});
    item.TextLevel = &PanelKit::Value(level, "", KitStyle::LabelSize, TextAlignment::MiddleRight, KitStyle::GoldColor);
    item.TextLevel->Bold = true;
    item.TextDescription =
        &PanelKit::Value(PanelKit::Fill(row, "TextDescription", textX, 66.0f, buttonsW + 24.0f, 8.0f), "",
                         KitStyle::SmallSize, TextAlignment::UpperLeft, KitStyle::DimTextColor);
    // Buttons are 96 high. One placed at 14 ends at 110, so the forge button at 124 leaves a gap
    // of 14.
    auto button = [&row](const std::string& name, float y) -> SceneObject& {
        return PanelKit::Anchored(row, name, {1.0f, 0.0f}, {1.0f, 0.0f}, {-14.0f, y}, {buttonsW - 14.0f, 96.0f});
    };
    item.ButtonBuy = &PanelKit::AddPriceButton(button("ButtonBuy", 14.0f));
    item.ButtonActivate = &PanelKit::AddButton(button("ButtonActivate", 14.0f), "button", "skins.use");
    // Shares its place with the buy and use buttons; the conditions in Setup let only one of the
    // three show for a known skin.
    item.ObjActive = &button("ObjActive", 14.0f);
    PanelKit::Label(*item.ObjActive, "skins.in_use", KitStyle::LabelSize, TextAlignment::MiddleCenter,
                    KitStyle::GoldColor)
        .Bold = true;
    item.ButtonUpgrade = &PanelKit::AddButton(button("ButtonUpgrade", 124.0f), "button_green", "skins.forge");
    return item;
}

void UISkinPickaxe::Setup(int index) {
    Index = index;
    const SkinsManager::PickaxeSkin* skin = SkinsManager::Pickaxe(index);
    if (!skin) {
        return;
    }
    const auto& g = Progress::game();
    const bool owned = SkinsManager::OwnsPickaxe(g, index);
    const int d = SkinsManager::PickaxeLevel(g, index);
    Picture->SpriteName = ArsenalArt::PickaxeSprite(index);
    ButtonBuy->Object().SetActive(!owned);
    if (!owned) {
        ButtonBuy->Set(std::to_string(static_cast<long long>(skin->Price)), CurrencyType::Premium,
                       SkinsManager::CanBuyPickaxe(g, index));
    }
    // The forge button has its own place because it is shown for an owned pickaxe whether or not
    // that one is in use.
    ButtonUpgrade->Object().SetActive(owned);
    ButtonActivate->Object().SetActive(owned && g.ActivePickaxeSkin != index);
    ObjActive->SetActive(owned && g.ActivePickaxeSkin == index);
    // Level 0 hides the text, so the "+0" written next is not seen.
    TextLevel->Object().SetActive(d > 0);
    TextLevel->SetText("+" + std::to_string(d));
    TextName->SetText(skin->Name);
    // Names keep the plain text colour up to level 4; from level 5 on they take the colour of the
    // tier that LevelTier gives.
    TextName->Color = d <= 4 ? KitStyle::TextColor : QualityMarker::ColorOf(PickaxeForge::LevelTier(d));
    TextDescription->SetText(SkinsManager::Description(index, d));
}
