#pragma once

#include "engine/ui/FontId.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A short line the front end shows over everything for a few seconds, for faults the player must hear about
// at once (a save that did not reach the disk) without a panel that would stop play. World-wide state.
class PlayerNotice {
public:
    static constexpr float DefaultSeconds = 4.0f;

    // How the language layer, which sits above the layers that raise notices, words them in the player's
    // language. Without one the callers' English texts stand.
    struct Wording {
        std::function<std::optional<std::string>(std::string_view key)> Lookup;
        std::function<FontId()> Face;
    };

    void SetWording(Wording words) { wording = std::move(words); }
    void ClearWording() { wording = {}; }

    // The text of key in the player's language, or english when there is no wording or it lacks the key.
    std::string Word(std::string_view key, std::string_view english) const {
        if (wording.Lookup) {
            if (auto text = wording.Lookup(key)) {
                return *text;
            }
        }
        return std::string(english);
    }

    void Show(std::string text, float seconds = DefaultSeconds) {
        message = std::move(text);
        secondsLeft = seconds;
        font = wording.Face ? wording.Face() : FontId::Interface;
    }
    void Clear() {
        message.clear();
        secondsLeft = 0;
    }
    // Called once a frame with the frame's unscaled time.
    void Tick(float seconds) {
        if (secondsLeft > 0 && (secondsLeft -= seconds) <= 0) {
            Clear();
        }
    }
    bool Shown() const { return secondsLeft > 0 && !message.empty(); }
    const std::string& Text() const { return message; }
    // The face the text was worded for, so Japanese and Korean notices draw their own letters.
    FontId Font() const { return font; }

private:
    std::string message;
    float secondsLeft = 0;
    FontId font = FontId::Interface;
    Wording wording;
};

} // namespace engine
