#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

// The time left of an event (Evnt 0: New Year, 1: Easter), to the end of its window this year, every frame. The
// small form drops "Time remaining:".
class TextEventTimer : public engine::Component {
public:
    engine::Text* Text = nullptr;
    bool IsSmall = false;
    std::int32_t Evnt = 0;

    void Update() override;
};
