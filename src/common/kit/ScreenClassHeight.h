#pragma once

#include "engine/core/Component.h"

// Gives a panel a shorter height on a tablet-shaped screen, whose canvas is less tall, so that what the panel
// leaves uncovered (the active block over the hero list) stays in view. Other screens keep the built height. The
// screen's shape is read each time the panel opens.
class ScreenClassHeight : public engine::Component {
public:
    float NormalHeight = 0.0f;
    float TabletHeight = 0.0f;

    void OnEnable() override;
};
