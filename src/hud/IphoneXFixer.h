#pragma once

#include "engine/core/Component.h"
#include "engine/random/Vector3.h"

// Moves its element clear of the notch on the iPhone; elsewhere it changes nothing.
class IphoneXFixer : public engine::Component {
public:
    engine::Vector3 vectorIphone{};
    engine::Vector3 vectorOther{};
    bool NeedAnchoredPos = false;

    void OnEnable() override;
};
