#pragma once

#include "engine/core/Component.h"

// Shrinks its element to 80 % on tablets, where the wide screen leaves room around it.
class FixIpad : public engine::Component {
public:
    static float ScaleFor(double aspect) { return aspect < 1.5 ? 0.8f : 1.0f; }
    void OnEnable() override;
};
