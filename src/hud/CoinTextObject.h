#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class Text;
} // namespace engine

// A floating reward amount over the column: it rises 250 units while its group fades out over 1.5 s, then hides.
class CoinTextObject : public engine::Component {
public:
    static constexpr float Rise = 250.0f;
    static constexpr float Seconds = 1.5f;

    engine::Text* Text = nullptr;
    engine::CanvasGroup* Group = nullptr;
    // An extra number made while every prepared one was in flight; it is not kept once it has faded.
    bool DestroyWhenDone = false;

    // Shows the amount at a local position (y up, as the column's offsets are given).
    void Setup(float x, float y, float z, double reward);
    // Rises less when the full rise would carry it above `canvasY` (canvas points, y down): the reward stops short
    // of what is drawn above it, such as the block's HP read-out. Call after Setup.
    void KeepBelow(float canvasY);
    // Adds to the amount shown, keeping its place and its fade.
    void Add(double more);
    double Amount() const { return amount; }
    // Unscaled World time of the Setup.
    double ShownAt() const { return shownAt; }

    void Awake() override;

private:
    std::uint64_t animation = 0;
    float rise = Rise;
    double amount = 0;
    double shownAt = 0;
};
