#pragma once

#include "engine/core/Component.h"

// Gives a panel a height per screen class, read each time the panel opens: shorter on a tablet-shaped screen,
// whose canvas is less tall, so that what the panel leaves uncovered (the active block over the hero list) stays
// in view; taller on a tall phone, whose canvas has room for more of the panel under the block.
class ScreenClassHeight : public engine::Component {
public:
    float NormalHeight = 0.0f;
    float TabletHeight = 0.0f;
    float TallHeight = 0.0f;

    void OnEnable() override;
};
