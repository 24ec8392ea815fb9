#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

// A floating damage number: it appears a little above the point it is shown at, with some sideways jitter, then
// rises and fades out over a second and hides itself. Red on a critical tap, white otherwise. It sits in a
// container that covers the canvas with its top-left corner as anchor and pivot, so positions are canvas points.
class TextDamage : public engine::Component {
public:
    static constexpr float JitterRange = 100.0f;
    static constexpr float Rise = 100.0f;
    static constexpr float Seconds = 1.0f;

    engine::Text* Text = nullptr;
    // Follows the number's text and fade, in its own colour.
    engine::Text* Shadow = nullptr;

    void Show(float x, float y, float z, double value, bool crit);

    void Awake() override;

private:
    std::uint64_t animation = 0;
};
