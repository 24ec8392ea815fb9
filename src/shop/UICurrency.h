#pragma once

#include "common/CurrencyType.h"
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

// One balance written every frame in the number notation: gold, gems, prestige points with the run's share in
// brackets, or weapon fragments.
class UICurrency : public engine::Component {
public:
    engine::Text* Text = nullptr;
    CurrencyType Currency = CurrencyType::Normal;

    // A balance with its currency's icon in the top right corner of a panel's header, left of its close button.
    static UICurrency& BuildInHeader(engine::SceneObject& panel, CurrencyType currency);

    void Update() override;
};
