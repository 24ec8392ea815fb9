#include "scenes/SettingsPanelBuilder.h"

#include <string>

#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/FixIpad.h"
#include "hud/Settings.h"

namespace {

using W = PanelKit;
using S = KitStyle;
using engine::TextAlignment;

constexpr float PanelWidth = 960.0f;
constexpr float RowHeight = 124.0f;

void ToggleRow(engine::SceneObject& panel, float y, const std::string& labelKey, const std::string& key,
               engine::Button*& on, engine::Button*& off) {
    engine::SceneObject& row = W::At(panel, "Row" + key, 40.0f, y, PanelWidth - 80.0f, RowHeight - 16.0f);
    W::AddImage(row, "", engine::Color{0.0f, 0.0f, 0.0f, 0.25f}).RaycastTarget = false;
    W::Label(W::At(row, "Text", 24.0f, 0.0f, 560.0f, RowHeight - 16.0f), labelKey, 40, TextAlignment::MiddleLeft);
    engine::SceneObject& onObject =
        W::At(row, "Button" + key + "On", PanelWidth - 80.0f - 224.0f, 6.0f, 210.0f, S::ButtonHeight);
    on = &W::AddButton(onObject, "button_green", "settings.on", 40);
    engine::SceneObject& offObject =
        W::At(row, "Button" + key + "Off", PanelWidth - 80.0f - 224.0f, 6.0f, 210.0f, S::ButtonHeight);
    off = &W::AddButton(offObject, "button_disabled", "settings.off", 40);
}

} // namespace

void SettingsPanelBuilder::Build(engine::SceneObject& canvas) {
    PanelFrame& frame = W::Frame(canvas, "PanelSettings", "settings.title", {0.5f, 0.0f}, {0.5f, 0.0f},
                                 {0.0f, 200.0f}, {PanelWidth, 1400.0f});
    engine::SceneObject& panel = frame.Object();
    // A tablet's canvas is shorter than the panel; it shrinks to fit there.
    panel.AddComponent<FixIpad>();
    auto& settings = panel.AddComponent<Settings>();
    settings.ButtonClose = frame.ButtonClose;

    float y = 160.0f;
    ToggleRow(panel, y, "settings.music", "Music", settings.ButtonMusicOn, settings.ButtonMusicOff);
    y += RowHeight;
    ToggleRow(panel, y, "settings.damage_numbers", "CombatText", settings.ButtonCombatTextOn, settings.ButtonCombatTextOff);
    y += RowHeight;
    ToggleRow(panel, y, "settings.notation", "Notation", settings.ButtonNotationOn, settings.ButtonNotationOff);
    y += RowHeight;
    ToggleRow(panel, y, "settings.animations", "Animations", settings.ButtonAnimationsOn, settings.ButtonAnimationsOff);
    y += RowHeight + 24.0f;

    engine::SceneObject& privacy = W::At(panel, "ButtonPrivacyPolicy", 40.0f, y, 430.0f, S::ButtonHeight);
    settings.ButtonPrivacyPolicy = &W::AddButton(privacy, "button", "settings.privacy", 36);
    engine::SceneObject& store = W::At(panel, "ButtonStorePage", PanelWidth - 470.0f, y, 430.0f, S::ButtonHeight);
    settings.ButtonStorePage = &W::AddButton(store, "button", "settings.rate", 36);
    y += S::ButtonHeight + 24.0f;
    engine::SceneObject& promo = W::At(panel, "ButtonShowPromoCode", 40.0f, y, PanelWidth - 80.0f, S::ButtonHeight);
    settings.ButtonShowPromoCode = &W::AddButton(promo, "button", "settings.promo_code", 36);
    y += S::ButtonHeight + 24.0f;

    // The developer panel: shown only after many presses on the version line.
    engine::SceneObject& cheats = W::At(panel, "ObjCheats", 40.0f, y, PanelWidth - 80.0f, 240.0f);
    W::AddImage(cheats, "", engine::Color{0.3f, 0.05f, 0.05f, 0.6f}).RaycastTarget = false;
    W::Label(W::At(cheats, "TextTitle", 20.0f, 0.0f, 600.0f, 60.0f), "settings.developer", 36, TextAlignment::MiddleLeft);
    engine::SceneObject& cheat = W::At(cheats, "ButtonCheat", 20.0f, 80.0f, 380.0f, S::ButtonHeight);
    settings.ButtonCheat = &W::AddButton(cheat, "button_green", "settings.cheat_gold", 36);
    engine::SceneObject& reset =
        W::At(cheats, "ButtonResetGame", PanelWidth - 80.0f - 400.0f, 80.0f, 380.0f, S::ButtonHeight);
    settings.ButtonResetGame = &W::AddButton(reset, "button_red", "settings.reset_game", 36);
    cheats.SetActive(false);
    settings.ObjCheats = &cheats;

    engine::SceneObject& version =
        W::Anchored(panel, "ButtonCounter", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {600.0f, S::ButtonHeight});
    W::AddImage(version, "", engine::Color::Clear());
    settings.ButtonCounter = &version.AddComponent<engine::Button>();
    W::Value(W::Fill(version, "Text"), "Deepdig 0.1.0", 32, TextAlignment::MiddleCenter, S::DimTextColor);

    // Promo codes are typed into their own panel, shown over the settings once the entry is unlocked.
    PanelFrame& promoFrame = W::Frame(canvas, "PanelPromoCode", "settings.promo_code", {0.5f, 0.0f}, {0.5f, 0.0f},
                                      {0.0f, 600.0f}, {900.0f, 500.0f});
    engine::SceneObject& promoPanel = promoFrame.Object();
    promoPanel.AddComponent<FixIpad>();
    promoPanel.SetActive(false);
    settings.PanelPromoCode = &promoPanel;

}
