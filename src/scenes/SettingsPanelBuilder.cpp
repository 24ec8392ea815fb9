/*
 * Builds the settings panel and the promo-code panel as scene objects in code, and hands the
 * components that run them pointers to the buttons, texts and objects they work with. Build places
 * the settings from top to bottom with a running y, using ToggleRow for the on/off settings and
 * BuildLanguages for the language buttons. The promo panel comes last and is passed to Settings
 * through PanelPromoCode. The builder keeps nothing itself: what the buttons do is left to
 * Settings, ButtonDiscord, UILanguagesPanel and UIPanelPromoCode.
 */
#include "scenes/SettingsPanelBuilder.h"

#include <string>

#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "hud/AspectRatioScaleFixer.h"
#include "hud/FixIpad.h"
#include "hud/Settings.h"
#include "localization/UILanguagesItem.h"
#include "localization/UILanguagesPanel.h"
#include "shop/ButtonDiscord.h"
#include "shop/UIPanelPromoCode.h"

namespace {

using W = PanelKit;
using S = KitStyle;
using engine::TextAlignment;

// The content keeps a margin of 40 on both sides, so a full-width row is 960 - 80 = 880 wide.
constexpr float PanelWidth = 960.0f;
// The step from one row to the next, not the height drawn: a row is 16 shorter, and that is the
// space between rows.
constexpr float RowHeight = 112.0f;
// Fixed, not worked out from the content. The developer box ends at 1094 plus three button
// heights, and the version line starts 16 plus one button height above the bottom, so the two stay
// apart only while S::ButtonHeight is at most 97.5. A new row needs this raised by its step.
constexpr float PanelHeight = 1500.0f;
// Between groups of rows.
constexpr float Gap = 16.0f;
// From the top of the canvas: under the read-outs on a phone; over them on a tablet, whose canvas is too short
// for the panel even at FixIpad's scale; and in the middle of the mining area on a tall phone.
constexpr float PhoneTop = 130.0f;
constexpr float TabletTop = 24.0f;
constexpr float TallTop = 280.0f;

// Makes one labelled row and writes its two buttons straight into the caller's pointers, which
// here are fields of Settings. The key only names the scene objects; the text comes from labelKey.
void ToggleRow(engine::SceneObject& panel, float y, const std::string& labelKey, const std::string& key,
               engine::Button*& on, engine::Button*& off) {
    engine::SceneObject& row = W::At(panel, "Row" + key, 40.0f, y, PanelWidth - 80.0f, RowHeight - 16.0f);
    W::AddImage(row, "", engine::Color{0.0f, 0.0f, 0.0f, 0.25f}).RaycastTarget = false;
    W::Label(W::At(row, "Text", 24.0f, 0.0f, 560.0f, RowHeight - 16.0f), labelKey, 40, TextAlignment::MiddleLeft);
    // Both buttons take the same rectangle, from 656 to 866 in a row 880 wide, so only one of them
    // should show at a time. Neither is hidden here.
    engine::SceneObject& onObject =
        W::At(row, "Button" + key + "On", PanelWidth - 80.0f - 224.0f, 6.0f, 210.0f, S::ButtonHeight);
    on = &W::AddButton(onObject, "button_green", "settings.on", 40);
    engine::SceneObject& offObject =
        W::At(row, "Button" + key + "Off", PanelWidth - 80.0f - 224.0f, 6.0f, 210.0f, S::ButtonHeight);
    off = &W::AddButton(offObject, "button_disabled", "settings.off", 40);
}

// The language chooser: each language by its own name, the current one marked.
void BuildLanguages(engine::SceneObject& panel, float y) {
    engine::SceneObject& row = W::At(panel, "UILanguagesPanel", 40.0f, y, PanelWidth - 80.0f, RowHeight - 16.0f);
    W::AddImage(row, "", S::RowShade).RaycastTarget = false;
    // The chooser is added before the buttons because each item keeps a pointer back to it.
    auto& chooser = row.AddComponent<UILanguagesPanel>();
    W::Label(W::At(row, "Text", 24.0f, 0.0f, 260.0f, RowHeight - 16.0f), "settings.language", 36,
             TextAlignment::MiddleLeft);
    // The font goes with the name, so that a name can be drawn in its own script whatever language
    // is in use.
    struct Entry {
        ::Language Choice;
        const char* Name;
        engine::FontId Face;
    };
    constexpr Entry Entries[] = {{Language::English, "English", engine::FontId::Interface},
                                 {Language::Japanese, "日本語", engine::FontId::Japanese},
                                 {Language::Korean, "한국어", engine::FontId::Korean}};
    constexpr float ButtonWidth = 176.0f;
    // Sets the buttons against the right edge with 12 to spare: 880 - 12 - 528 - 20 = 320, so they
    // start at 320, 506 and 692 and the last ends at 868. The 3 and the 2 stand for three buttons
    // and two gaps and must change with Entries. A fourth button would start at 134, over the
    // label, which reaches 284.
    float x = PanelWidth - 80.0f - 12.0f - 3.0f * ButtonWidth - 2.0f * 10.0f;
    for (const Entry& e : Entries) {
        engine::SceneObject& item =
            W::At(row, std::string("Language") + LanguageNames::Name(e.Choice), x, 6.0f, ButtonWidth, S::ButtonHeight);
        // Negative insets let the mark stand out 5 past the button on each side. With gaps of 10,
        // the marks of two neighbours would just touch.
        engine::SceneObject& mark = W::Fill(item, "ObjActive", -5.0f, -5.0f, -5.0f, -5.0f);
        W::AddImage(mark, "button_green", engine::Color::White(), true).RaycastTarget = false;
        auto& entry = item.AddComponent<UILanguagesItem>();
        entry.Panel = &chooser;
        entry.Language = e.Choice;
        entry.ObjActive = &mark;
        entry.Button = &W::AddButton(item, "button");
        // The name is the same in every language, in its own script.
        W::Number(W::Fill(item, "Text", 6.0f, 4.0f, 6.0f, 4.0f), e.Name, 32).Font = e.Face;
        // The chooser holds plain pointers to the items, so a button missing from this list would
        // be unknown to it.
        chooser.Languages.push_back(&entry);
        x += ButtonWidth + 10.0f;
    }
}

} // namespace

void SettingsPanelBuilder::Build(engine::SceneObject& canvas) {
    // Anchor and pivot are both the middle of the top edge, so the offset is the distance from the
    // top of the canvas to the top of the panel.
    PanelFrame& frame = W::Frame(canvas, "PanelSettings", "settings.title", {0.5f, 0.0f}, {0.5f, 0.0f},
                                 {0.0f, PhoneTop}, {PanelWidth, PanelHeight});
    engine::SceneObject& panel = frame.Object();
    // A tablet's canvas is shorter than the panel; it shrinks to fit there, and moves up clear of the bottom bar.
    panel.AddComponent<FixIpad>();
    // The place for each screen shape. The normal one repeats the offset given to the frame, and
    // the two should change together.
    auto& place = panel.AddComponent<AspectRatioScaleFixer>();
    place.NeedChangeAnchoredPosition = true;
    place.AnchoredPositionNormal = {0.0f, PhoneTop};
    place.AnchoredPositionIPad = {0.0f, TabletTop};
    place.AnchoredPositionIPhoneX = {0.0f, TallTop};
    auto& settings = panel.AddComponent<Settings>();
    settings.ButtonClose = frame.ButtonClose;

    // The running top of the next block. The five rows start at 160, 272, 384, 496 and 608, and
    // the links below them at 608 + 112 + 16 = 736. Each block adds its own height, so one put in
    // between moves all that follows down, except the version line, which hangs from the bottom
    // edge.
    float y = 160.0f;
    ToggleRow(panel, y, "settings.music", "Music", settings.ButtonMusicOn, settings.ButtonMusicOff);
    y += RowHeight;
    ToggleRow(panel, y, "settings.sound_effects", "SoundEffects", settings.ButtonSoundEffectsOn,
              settings.ButtonSoundEffectsOff);
    y += RowHeight;
    ToggleRow(panel, y, "settings.damage_numbers", "CombatText", settings.ButtonCombatTextOn,
              settings.ButtonCombatTextOff);
    y += RowHeight;
    ToggleRow(panel, y, "settings.notation", "Notation", settings.ButtonNotationOn, settings.ButtonNotationOff);
    y += RowHeight;
    ToggleRow(panel, y, "settings.animations", "Animations", settings.ButtonAnimationsOn, settings.ButtonAnimationsOff);
    y += RowHeight + Gap;

    engine::SceneObject& privacy = W::At(panel, "ButtonPrivacyPolicy", 40.0f, y, 430.0f, S::ButtonHeight);
    settings.ButtonPrivacyPolicy = &W::AddButton(privacy, "button", "settings.privacy", 36);
    // Two columns of 430: the left from 40 to 470, the right from 490 to 920, with 20 between them
    // and the same margin of 40 outside.
    engine::SceneObject& store = W::At(panel, "ButtonStorePage", PanelWidth - 470.0f, y, 430.0f, S::ButtonHeight);
    settings.ButtonStorePage = &W::AddButton(store, "button", "settings.rate", 36);
    y += S::ButtonHeight + Gap;
    engine::SceneObject& promoButton = W::At(panel, "ButtonShowPromoCode", 40.0f, y, 430.0f, S::ButtonHeight);
    settings.ButtonShowPromoCode = &W::AddButton(promoButton, "button", "settings.promo_code", 36);
    engine::SceneObject& community = W::At(panel, "ButtonDiscord", PanelWidth - 470.0f, y, 430.0f, S::ButtonHeight);
    auto& discord = community.AddComponent<ButtonDiscord>();
    // ButtonDiscord attaches its click in OnEnable, and only if Button is already set, so its
    // fields have to be filled before the panel is first shown.
    discord.Button = &W::AddButton(community, "button", "settings.community", 36);
    // A red dot until the player has looked once.
    engine::SceneObject& badge =
        W::Anchored(community, "ObjReward", {1.0f, 0.0f}, {1.0f, 0.0f}, {-6.0f, 6.0f}, {30.0f, 30.0f});
    W::AddImage(badge, "", engine::Color{0.9f, 0.15f, 0.12f, 1.0f}).RaycastTarget = false;
    discord.ObjReward = &badge;
    settings.ObjCommunity = &community;
    y += S::ButtonHeight + Gap;

    engine::SceneObject& copy = W::At(panel, "ButtonCopySave", 40.0f, y, 430.0f, S::ButtonHeight);
    settings.ButtonCopySave = &W::AddButton(copy, "button", "settings.copy_save", 36);
    engine::SceneObject& paste = W::At(panel, "ButtonPasteSave", PanelWidth - 470.0f, y, 430.0f, S::ButtonHeight);
    settings.ButtonPasteSave = &W::AddButton(paste, "button", "settings.paste_save", 36);
    y += S::ButtonHeight + Gap;
    BuildLanguages(panel, y);
    y += RowHeight + 8.0f;

    // The developer panel: shown only after many presses on the version line.
    engine::SceneObject& cheats = W::At(panel, "ObjCheats", 40.0f, y, PanelWidth - 80.0f, 190.0f);
    W::AddImage(cheats, "", engine::Color{0.3f, 0.05f, 0.05f, 0.6f}).RaycastTarget = false;
    W::Label(W::At(cheats, "TextTitle", 20.0f, 0.0f, 600.0f, 60.0f), "settings.developer", 36,
             TextAlignment::MiddleLeft);
    engine::SceneObject& cheat = W::At(cheats, "ButtonCheat", 20.0f, 72.0f, 380.0f, S::ButtonHeight);
    settings.ButtonCheat = &W::AddButton(cheat, "button_green", "settings.cheat_gold", 36);
    // Ends at 860 in a box 880 wide, which leaves the same 20 on the right as the other button has
    // on the left.
    engine::SceneObject& reset =
        W::At(cheats, "ButtonResetGame", PanelWidth - 80.0f - 400.0f, 72.0f, 380.0f, S::ButtonHeight);
    settings.ButtonResetGame = &W::AddButton(reset, "button_red", "settings.reset_game", 36);
    cheats.SetActive(false);
    settings.ObjCheats = &cheats;

    engine::SceneObject& version =
        W::Anchored(panel, "ButtonCounter", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {600.0f, S::ButtonHeight});
    // A fully clear picture that, unlike the plain backgrounds, stays a raycast target, so the
    // button has an area to press without looking like a button.
    W::AddImage(version, "", engine::Color::Clear());
    settings.ButtonCounter = &version.AddComponent<engine::Button>();
    // The version is plain text written here, not a localized key, so it has to be edited by hand.
    W::Value(W::Fill(version, "Text"), "Deepdig 0.1.0", 32, TextAlignment::MiddleCenter, S::DimTextColor);

    // Promo codes are typed into their own panel, shown over the settings once the entry is unlocked.
    PanelFrame& promoFrame = W::Frame(canvas, "PanelPromoCode", "settings.promo_code", {0.5f, 0.0f}, {0.5f, 0.0f},
                                      {0.0f, 600.0f}, {900.0f, 500.0f});
    // A child of the canvas and not of the settings panel, so it does not take on that panel's
    // scale or place and needs a FixIpad of its own.
    engine::SceneObject& promoPanel = promoFrame.Object();
    promoPanel.AddComponent<FixIpad>();
    auto& promo = promoPanel.AddComponent<UIPanelPromoCode>();
    promo.ButtonClose = promoFrame.ButtonClose;
    engine::SceneObject& inputObject = W::At(promoPanel, "Input", 40.0f, 150.0f, 820.0f, 110.0f);
    W::AddImage(inputObject, "panel", engine::Color{0.05f, 0.05f, 0.07f, 1.0f}, true);
    promo.Input = &inputObject.AddComponent<engine::InputField>();
    // A promo code or a command with its number has to fit in this length, or it cannot be typed
    // in full.
    promo.Input->CharacterLimit = 64;
    engine::Text& typed =
        W::Number(W::Fill(inputObject, "Text", 24.0f, 0.0f, 24.0f, 0.0f), "", 40, TextAlignment::MiddleLeft);
    // A code is shown as typed, tags and all.
    typed.RichText = false;
    // A long code runs on in one line instead of wrapping inside the low input box.
    typed.HorizontalOverflow = engine::HorizontalWrapMode::Overflow;
    promo.Input->TextComponent = &typed;
    // The same insets as the typed text, so the hint stands where the first letter will appear.
    promo.Input->Placeholder = &W::Label(W::Fill(inputObject, "Placeholder", 24.0f, 0.0f, 24.0f, 0.0f),
                                         "promo.placeholder", 36, TextAlignment::MiddleLeft, S::DimTextColor);
    engine::SceneObject& submit = W::Anchored(promoPanel, "ButtonSubmitCode", {0.5f, 1.0f}, {0.5f, 1.0f},
                                              {0.0f, -40.0f}, {420.0f, S::ButtonHeight});
    promo.ButtonSubmitCode = &W::AddButton(submit, "button_green", "promo.submit");
    // The message under the input, hidden a few seconds after it shows.
    engine::SceneObject& message = W::At(promoPanel, "ObjFailedPromoCode", 40.0f, 268.0f, 820.0f, 88.0f);
    W::AddImage(message, "panel", S::RowColor, true);
    promo.ObjFailedPromoCode = &message;
    promo.TextFailedPromoCode = &W::Value(W::Fill(message, "TextFailedPromoCode", 16.0f, 0.0f, 16.0f, 0.0f), "", 36);
    promo.TextFailedPromoCode->Bold = true;
    message.SetActive(false);
    promoPanel.SetActive(false);
    settings.PanelPromoCode = &promoPanel;
}
