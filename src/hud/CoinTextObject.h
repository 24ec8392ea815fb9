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

    void Awake() override;

private:
    std::uint64_t animation = 0;
};
