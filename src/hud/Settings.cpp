/*
 * Connects the settings panel's buttons to the player's record, the audio and the save transfer.
 * OnEnable attaches the click handlers and brings the panel in line with the current settings, and
 * OnDisable detaches them through the tokens kept in between. Each switch is a pair of buttons
 * sharing one handler, which flips the setting and then calls UpdatePairs to show the right half.
 */
#include "hud/Settings.h"

#include "common/FeatureHooks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "hud/AudioManager.h"
#include "common/LinkSettings.h"
#include "common/kit/ConfirmDialog.h"
#include "common/kit/MessageBox.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneManager.h"
#include "progress/SaveTransfer.h"
#include "localization/LocalizationManager.h"
#include "hud/UI.h"
#include "progress/Progress.h"

namespace {

// One value drives both halves, so just one of them is shown at a time; a half that is not set is
// skipped.
void ShowPair(engine::Button* on, engine::Button* off, bool value) {
    if (on) {
        on->Object().SetActive(value);
    }
    if (off) {
        off->Object().SetActive(!value);
    }
}

} // namespace

// Keeps the button together with its token, because OnDisable needs both to take the handler off
// again. The handler captures this panel, so it must not stay attached after the panel is gone.
void Settings::Listen(engine::Button* button, void (Settings::*handler)()) {
    if (button) {
        tokens.emplace_back(button, button->AddOnClick([this, handler] { (this->*handler)(); }));
    }
}

void Settings::OnEnable() {
    // Both halves call the same handler: it reverses the stored value, so it need not know which
    // one was pressed.
    Listen(ButtonMusicOn, &Settings::OnClickMusic);
    Listen(ButtonMusicOff, &Settings::OnClickMusic);
    Listen(ButtonSoundEffectsOn, &Settings::OnClickSoundEffects);
    Listen(ButtonSoundEffectsOff, &Settings::OnClickSoundEffects);
    Listen(ButtonCopySave, &Settings::OnClickCopySave);
    Listen(ButtonPasteSave, &Settings::OnClickPasteSave);
    Listen(ButtonCombatTextOn, &Settings::OnClickCombatText);
    Listen(ButtonCombatTextOff, &Settings::OnClickCombatText);
    Listen(ButtonNotationOn, &Settings::OnClickNotation);
    Listen(ButtonNotationOff, &Settings::OnClickNotation);
    Listen(ButtonAnimationsOn, &Settings::OnClickAnimations);
    Listen(ButtonAnimationsOff, &Settings::OnClickAnimations);
    Listen(ButtonShowPromoCode, &Settings::OnClickPromoCode);
    Listen(ButtonCounter, &Settings::OnClickCounter);
    Listen(ButtonPrivacyPolicy, &Settings::OpenPrivacyPolicy);
    Listen(ButtonStorePage, &Settings::OpenStorePage);
    if (ButtonCheat) {
        tokens.emplace_back(ButtonCheat, ButtonCheat->AddOnClick([] {
            // The UI is looked up at the moment of the press, and without one the press does
            // nothing.
            if (UI* ui = UI::Instance()) {
                ui->Cheat();
            }
        }));
    }
    if (ButtonResetGame) {
        // One press must not wipe a record: the reset asks first.
        tokens.emplace_back(ButtonResetGame, ButtonResetGame->AddOnClick([] {
            // Without a dialog there is no way to ask, so nothing is reset.
            if (ConfirmDialog* confirm = PanelKit::FindConfirmDialog()) {
                confirm->Show(LocalizationManager::GetLocalizedElement("settings.reset_confirm"),
                              [] {
                    if (UI* ui = UI::Instance()) {
                        ui->ResetGame();
                    }
                });
            }
        }));
    }
    if (ButtonClose) {
        tokens.emplace_back(ButtonClose, ButtonClose->AddOnClick([this] { Object().SetActive(false); }));
    }
    // A link that is not configured hides its button, or the community block, instead of leaving a
    // control that leads nowhere.
    const auto& links = GetWorld().State<LinkSettings>();
    if (ButtonPrivacyPolicy) {
        ButtonPrivacyPolicy->Object().SetActive(!links.PrivacyPolicyUrl.empty());
    }
    if (ButtonStorePage) {
        ButtonStorePage->Object().SetActive(!links.StorePageUrl.empty());
    }
    if (ObjCommunity) {
        ObjCommunity->SetActive(!links.CommunityInviteUrl.empty());
    }
    // The record may have changed while the panel was closed, so the pairs and the snow are
    // brought up to date each time it opens.
    UpdatePairs();
    UpdateSnow();
}

void Settings::OnDisable() {
    // The buttons are used without a check, so they must still exist when the panel is disabled.
    // Clearing the list afterwards keeps the next OnEnable from adding to old tokens.
    for (auto& [button, token] : tokens) {
        button->RemoveOnClick(token);
    }
    tokens.clear();
}

// Music and sound effects come from the settings, the other three switches from the game record.
// The On button is the one shown while its setting is true.
void Settings::UpdatePairs() {
    const auto& g = Progress::game();
    ShowPair(ButtonMusicOn, ButtonMusicOff, Progress::settings().IsSound);
    ShowPair(ButtonSoundEffectsOn, ButtonSoundEffectsOff, Progress::settings().IsSoundEffects);
    ShowPair(ButtonCombatTextOn, ButtonCombatTextOff, g.ShowCombatText);
    ShowPair(ButtonNotationOn, ButtonNotationOff, g.IsScientificNotation);
    ShowPair(ButtonAnimationsOn, ButtonAnimationsOff, g.ShowAnimations);
}

void Settings::OnClickMusic() {
    auto& s = Progress::settings();
    // The new value is stored before ToggleMusic is called, so the audio manager finds it already
    // in place.
    s.IsSound = !s.IsSound;
    UpdatePairs();
    AudioManager::Ensure().ToggleMusic();
}

void Settings::OnClickSoundEffects() {
    // Unlike the music handler, this one leaves the change of the setting to the audio manager, so
    // the pair is refreshed only after that call.
    AudioManager::ToggleSoundEffects();
    UpdatePairs();
}

void Settings::OnClickCopySave() {
    std::string error;
    const bool copied = SaveTransfer::CopyToClipboard(GetWorld(), error);
    if (MessageBox* box = PanelKit::FindMessageBox()) {
        // The error text filled in by the transfer is shown only on failure. Without a message box
        // the copy is still made, but nothing is reported.
        box->Show(copied ? LocalizationManager::GetLocalizedElement("settings.save_copied")
                         : LocalizationManager::Format("settings.save_not_copied", error));
    }
}

void Settings::OnClickPasteSave() {
    ConfirmDialog* confirm = PanelKit::FindConfirmDialog();
    if (!confirm) {
        return;
    }
    // Pasting replaces the current record, so it waits for the player's consent. The callback
    // captures nothing and finds the world again when it runs, so it does not depend on this panel
    // still being there.
    confirm->Show(LocalizationManager::GetLocalizedElement("settings.paste_confirm"), [] {
        engine::World& world = engine::World::Current();
        std::string error;
        if (SaveTransfer::PasteFromClipboard(world, error)) {
            // The record read from the clipboard shows once the scene starts again, as after an evacuation.
            world.Scenes().LoadScene(world.Scenes().ActiveSceneName());
        } else if (MessageBox* box = PanelKit::FindMessageBox()) {
            box->Show(LocalizationManager::Format("settings.save_not_pasted", error));
        }
    });
}

void Settings::OnClickCombatText() {
    auto& g = Progress::game();
    g.ShowCombatText = !g.ShowCombatText;
    UpdatePairs();
}

void Settings::OnClickNotation() {
    auto& g = Progress::game();
    g.IsScientificNotation = !g.IsScientificNotation;
    UpdatePairs();
    // The record only remembers the choice; number formatting reads the notation in use, so that
    // has to be switched as well.
    UI::SetCurrentNotation(g.IsScientificNotation ? UI::Notation::Scientific : UI::Notation::Simple);
}

void Settings::OnClickAnimations() {
    auto& g = Progress::game();
    g.ShowAnimations = !g.ShowAnimations;
    UpdatePairs();
    // The snow follows the animations setting, so it is updated at once and not at the next
    // opening of the panel.
    UpdateSnow();
}

void Settings::UpdateSnow() {
    // Outside the New Year event the snow object is left as it is, whatever the animations setting
    // says.
    if (Snow && FeatureHooks::Get().NewYearEventRunning()) {
        Snow->SetActive(Progress::game().ShowAnimations);
    }
}

void Settings::OnClickPromoCode() {
    ++promoCodeCounter;
    // The panel opens on the press that brings the count to PromoCodePresses. The count is not set
    // back here, so each later press opens the panel again.
    if (promoCodeCounter >= PromoCodePresses && PanelPromoCode) {
        PanelPromoCode->SetActive(true);
    }
}

void Settings::OnClickCounter() {
    ++counter;
    // Works like the promo code count, with a counter and a threshold of its own.
    if (counter >= CheatsPresses && ObjCheats) {
        ObjCheats->SetActive(true);
    }
}

void Settings::OpenPrivacyPolicy() {
    const auto& url = GetWorld().State<LinkSettings>().PrivacyPolicyUrl;
    // The address is read anew at each press, so it is checked here too and not only when the
    // button is shown.
    if (!url.empty()) {
        GetWorld().GetPlatform().OpenUrl(url);
    }
}

void Settings::OpenStorePage() {
    const auto& url = GetWorld().State<LinkSettings>().StorePageUrl;
    if (!url.empty()) {
        GetWorld().GetPlatform().OpenUrl(url);
    }
}
