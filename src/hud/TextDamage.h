#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ticker.h"
#include "engine/core/Vector2.h"

namespace engine {
class Text;
}
class TextDamageRise;

// A floating damage number: it appears a little above the point it is shown at, with some sideways jitter, then
// rises and fades out over a second and hides itself. Red on a critical tap, white otherwise. It sits in a
// container that covers the canvas with its top-left corner as anchor and pivot, so positions are canvas points.
class TextDamage : public engine::Component, private engine::Ticker {
public:
    static constexpr float JitterRange = 100.0f;
    static constexpr float Rise = 100.0f;
    static constexpr float Seconds = 1.0f;

    engine::Text* Text = nullptr;
    // Follows the number's text and fade, in its own colour.
    engine::Text* Shadow = nullptr;

    void Show(float x, float y, float z, double value, bool crit);

    // For the rules that keep many numbers legible (TextDamageStack).
    bool Shown() const;
    // The point given to Show, before the jitter and the rise.
    engine::Vector2 Place() const { return place; }
    double Value() const { return value; }
    bool Crit() const { return crit; }
    // Unscaled World time of the Show.
    double ShownAt() const { return shownAt; }
    // Adds to the amount shown, keeping its place and its fade.
    void Merge(double more);
    // Moves the number up by `units` more, on top of its rise.
    void Lift(float units);
    // Hides it at once.
    void Retire();
    // One frame of the rise and fade; false once it has ended and hidden the number. The number's container
    // steps all of its numbers (TextDamageRise); a number without one steps itself.
    bool Advance();

    void Awake() override;
    void OnDisable() override;

private:
    void SetAmount(double amount);
    bool Step() override { return Advance(); }
    void Animate(float f);

    std::uint64_t animation = 0;
    // Of the running rise: its start, its progress, and the texts it fades.
    engine::Vector2 start;
    float progress = 0.0f;
    engine::Text* fading = nullptr;
    engine::Text* fadingShadow = nullptr;
    TextDamageRise* rise = nullptr;
    bool riseFound = false;
    engine::Vector2 place;
    double value = 0;
    bool crit = false;
    double shownAt = 0;
    float lift = 0; // units lifted so far
};
