#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

// The mining area: each press on it is one tap of the player, at the touch point.
class MineTapArea : public engine::Component, public engine::PointerHandler {
public:
    bool WantsPress() const override { return true; }
    void OnPointerDown(const engine::PointerEventData& data) override;
};
