#include "scenes/SettingsPanelBuilder.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/FixIpad.h"
#include "hud/Settings.h"
#include "scenes/SceneWidgets.h"

namespace {

using W = SceneWidgets;
using engine::TextAlignment;

constexpr float PanelWidth = 960.0f;
constexpr float RowHeight = 124.0f;

void ToggleRow(engine::SceneObject& panel, float y, const std::string& label, const std::string& key,
               engine::Button*& on, engine::Button*& off) {
    engine::SceneObject& row = W::At(panel, "Row" + key, 40.0f, y, PanelWidth - 80.0f, RowHeight - 16.0f);
    W::AddImage(row, "", engine::Color{0.0f, 0.0f, 0.0f, 0.25f}).RaycastTarget = false;
    W::AddText(W::At(row, "Text", 24.0f, 0.0f, 560.0f, RowHeight - 16.0f), label, 40, TextAlignment::MiddleLeft);
    engine::SceneObject& onObject =
        W::At(row, "Button" + key + "On", PanelWidth - 80.0f - 224.0f, 6.0f, 210.0f, W::ButtonHeight);
    on = &W::AddButton(onObject, "button_green", "ON", 40);
    engine::SceneObject& offObject =
        W::At(row, "Button" + key + "Off", PanelWidth - 80.0f - 224.0f, 6.0f, 210.0f, W::ButtonHeight);
    off = &W::AddButton(offObject, "button_disabled", "OFF", 40);
}

} // namespace

void SettingsPanelBuilder::Build(engine::SceneObject& canvas) {
    engine::SceneObject& panel =
        W::Anchored(canvas, "PanelSettings", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 200.0f}, {PanelWidth, 1400.0f});
    W::AddImage(panel, "panel", engine::Color::White(), true);
    // A tablet's canvas is shorter than the panel; it shrinks to fit there.
    panel.AddComponent<FixIpad>();
    auto& settings = panel.AddComponent<Settings>();

    W::AddText(W::At(panel, "TextTitle", 40.0f, 24.0f, 600.0f, 90.0f), "Settings", 60, TextAlignment::MiddleLeft).Bold =
        true;
    engine::SceneObject& close = W::At(panel, "ButtonClose", PanelWidth - 136.0f, 24.0f, 104.0f, 104.0f);
    settings.ButtonClose = &W::AddButton(close, "button");
    W::AddImage(W::Fill(close, "Icon", 22.0f, 22.0f, 22.0f, 22.0f), "icon_close").RaycastTarget = false;

    float y = 160.0f;
    ToggleRow(panel, y, "Music", "Music", settings.ButtonMusicOn, settings.ButtonMusicOff);
    y += RowHeight;
    ToggleRow(panel, y, "Damage numbers", "CombatText", settings.ButtonCombatTextOn, settings.ButtonCombatTextOff);
    y += RowHeight;
    ToggleRow(panel, y, "Scientific notation", "Notation", settings.ButtonNotationOn, settings.ButtonNotationOff);
    y += RowHeight;
    ToggleRow(panel, y, "Animations", "Animations", settings.ButtonAnimationsOn, settings.ButtonAnimationsOff);
    y += RowHeight + 24.0f;

    engine::SceneObject& privacy = W::At(panel, "ButtonPrivacyPolicy", 40.0f, y, 430.0f, W::ButtonHeight);
    settings.ButtonPrivacyPolicy = &W::AddButton(privacy, "button", "Privacy policy", 36);
    engine::SceneObject& store = W::At(panel, "ButtonStorePage", PanelWidth - 470.0f, y, 430.0f, W::ButtonHeight);
    settings.ButtonStorePage = &W::AddButton(store, "button", "Rate the game", 36);
    y += W::ButtonHeight + 24.0f;
    engine::SceneObject& promo = W::At(panel, "ButtonShowPromoCode", 40.0f, y, PanelWidth - 80.0f, W::ButtonHeight);
    settings.ButtonShowPromoCode = &W::AddButton(promo, "button", "Promo code", 36);
    y += W::ButtonHeight + 24.0f;

    // The developer panel: shown only after many presses on the version line.
    engine::SceneObject& cheats = W::At(panel, "ObjCheats", 40.0f, y, PanelWidth - 80.0f, 240.0f);
    W::AddImage(cheats, "", engine::Color{0.3f, 0.05f, 0.05f, 0.6f}).RaycastTarget = false;
    W::AddText(W::At(cheats, "TextTitle", 20.0f, 0.0f, 600.0f, 60.0f), "Developer", 36, TextAlignment::MiddleLeft);
    engine::SceneObject& cheat = W::At(cheats, "ButtonCheat", 20.0f, 80.0f, 380.0f, W::ButtonHeight);
    settings.ButtonCheat = &W::AddButton(cheat, "button_green", "+1e10 gold", 36);
    engine::SceneObject& reset =
        W::At(cheats, "ButtonResetGame", PanelWidth - 80.0f - 400.0f, 80.0f, 380.0f, W::ButtonHeight);
    settings.ButtonResetGame = &W::AddButton(reset, "button_red", "Reset game", 36);
    cheats.SetActive(false);
    settings.ObjCheats = &cheats;

    engine::SceneObject& version =
        W::Anchored(panel, "ButtonCounter", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {600.0f, W::ButtonHeight});
    W::AddImage(version, "", engine::Color::Clear());
    settings.ButtonCounter = &version.AddComponent<engine::Button>();
    W::AddText(W::Fill(version, "Text"), "Deepdig 0.1.0", 32, TextAlignment::MiddleCenter, W::DimTextColor);

    // Promo codes are typed into their own panel, shown over the settings once the entry is unlocked.
    engine::SceneObject& promoPanel =
        W::Anchored(canvas, "PanelPromoCode", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 600.0f}, {900.0f, 500.0f});
    W::AddImage(promoPanel, "panel", engine::Color::White(), true);
    promoPanel.AddComponent<FixIpad>();
    W::AddText(W::At(promoPanel, "TextTitle", 40.0f, 30.0f, 820.0f, 80.0f), "Promo code", 48,
               TextAlignment::MiddleLeft);
    engine::SceneObject& promoClose = W::At(promoPanel, "ButtonClose", 900.0f - 136.0f, 24.0f, 104.0f, 104.0f);
    W::AddButton(promoClose, "button").AddOnClick([&promoPanel] { promoPanel.SetActive(false); });
    W::AddImage(W::Fill(promoClose, "Icon", 22.0f, 22.0f, 22.0f, 22.0f), "icon_close").RaycastTarget = false;
    promoPanel.SetActive(false);
    settings.PanelPromoCode = &promoPanel;

    panel.SetActive(false);
}
