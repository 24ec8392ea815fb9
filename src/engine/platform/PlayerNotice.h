#pragma once

#include <string>

namespace engine {

// A short line the front end shows over everything for a few seconds, for faults the player must hear about
// at once (a save that did not reach the disk) without a panel that would stop play. World-wide state.
class PlayerNotice {
public:
    static constexpr float DefaultSeconds = 4.0f;

    void Show(std::string text, float seconds = DefaultSeconds) {
        message = std::move(text);
        secondsLeft = seconds;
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

private:
    std::string message;
    float secondsLeft = 0;
};

} // namespace engine
