#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/random/Vector3.h"

// Gives its element a position, scale or anchored position per screen class (tablet, ordinary phone, tall
// phone), when shown and again after every frame, so a resized window follows at once. Positions are reference
// pixels from the element's anchor, y down; sizes are applied as its scale.
class AspectRatioScaleFixer : public engine::Component {
public:
    bool NeedChangePosition = false;
    engine::Vector3 LocalPositionNormal{};
    engine::Vector3 LocalPositionIPad{};
    engine::Vector3 LocalPositionIPhoneX{};
    bool NeedChangeSize = false;
    engine::Vector3 RectSizeNormal{1.0f, 1.0f, 1.0f};
    engine::Vector3 RectSizeIPad{1.0f, 1.0f, 1.0f};
    engine::Vector3 RectSizeIPhoneX{1.0f, 1.0f, 1.0f};
    bool NeedChangeAnchoredPosition = false;
    engine::Vector2 AnchoredPositionNormal{};
    engine::Vector2 AnchoredPositionIPad{};
    engine::Vector2 AnchoredPositionIPhoneX{};
    // Kept with the element's settings; it changes nothing.
    bool NeedChangeScale = false;
    engine::Vector3 ScaleSizeNormal{1.0f, 1.0f, 1.0f};
    engine::Vector3 ScaleSizeIPad{1.0f, 1.0f, 1.0f};
    engine::Vector3 ScaleSizeIPhoneX{1.0f, 1.0f, 1.0f};

    void Apply();

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};
