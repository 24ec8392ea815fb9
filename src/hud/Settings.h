#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The settings panel: four on/off pairs (music, combat text, scientific notation, animations), the privacy and
// store links, and two hidden entries: the promo-code panel from the tenth press of its button, and the
// developer panel from the thirtieth press of its counter element.
class Settings : public engine::Component {
public:
    static constexpr int PromoCodePresses = 10;
    static constexpr int CheatsPresses = 30;

    // Each pair: the "on" button shows while the option is on, the "off" button while it is off.
    engine::Button* ButtonMusicOn = nullptr;
    engine::Button* ButtonMusicOff = nullptr;
    engine::Button* ButtonSoundEffectsOn = nullptr;
    engine::Button* ButtonSoundEffectsOff = nullptr;
    engine::Button* ButtonCombatTextOn = nullptr;
    engine::Button* ButtonCombatTextOff = nullptr;
    engine::Button* ButtonNotationOn = nullptr;
    engine::Button* ButtonNotationOff = nullptr;
    engine::Button* ButtonAnimationsOn = nullptr;
    engine::Button* ButtonAnimationsOff = nullptr;

    engine::Button* ButtonShowPromoCode = nullptr;
    engine::SceneObject* PanelPromoCode = nullptr;
    engine::SceneObject* Snow = nullptr;
    engine::SceneObject* ObjCheats = nullptr;
    // The element that counts towards the developer panel.
    engine::Button* ButtonCounter = nullptr;
    engine::Button* ButtonPrivacyPolicy = nullptr;
    engine::Button* ButtonStorePage = nullptr;
    // The community button; hidden, like the links, when the build has no invite.
    engine::SceneObject* ObjCommunity = nullptr;
    engine::Button* ButtonClose = nullptr;
    // The save moved through the clipboard: copied out, or pasted in after a question.
    engine::Button* ButtonCopySave = nullptr;
    engine::Button* ButtonPasteSave = nullptr;
    // The developer panel's operations.
    engine::Button* ButtonCheat = nullptr;
    engine::Button* ButtonResetGame = nullptr;

    int promoCodeCounter = 0;
    int counter = 0;

    void OnClickMusic();
    void OnClickSoundEffects();
    void OnClickCopySave();
    void OnClickPasteSave();
    void OnClickCombatText();
    void OnClickNotation();
    void OnClickAnimations();
    void OnClickPromoCode();
    void OnClickCounter();
    void OpenPrivacyPolicy();
    void OpenStorePage();

    // Shows each pair's button for the option's current value.
    void UpdatePairs();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(engine::Button* button, void (Settings::*handler)());
    void UpdateSnow();
    std::vector<std::pair<engine::Button*, std::uint64_t>> tokens;
};
