#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "prestige/PrestigeUpgradeType.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class PriceButton;

// One row of the archaeologist list: the kind's picture, name, current value and level, and the button that buys
// the selected mode's levels.
class ApgreidPrestige : public engine::Component {
public:
    PrestigeUpgradeType Upgrade = PrestigeUpgradeType::UpgradeCostReduction;
    engine::Text* TextName = nullptr;
    engine::Text* TextDescription = nullptr;
    engine::Text* TextLevel = nullptr;
    engine::Text* TextPrice = nullptr;
    engine::Text* TextPurchaseCount = nullptr;
    engine::Image* Icon = nullptr;
    engine::SceneObject* ObjMaxLevel = nullptr;
    engine::SceneObject* ObjNotMaxLevel = nullptr;
    engine::Button* ButtonUpgrade = nullptr;
    ::PriceButton* PriceButton = nullptr;
    // The level count the max mode found at the last refresh.
    std::int32_t canPurchase = 1;

    // Refreshes every part of the row from the record.
    void Setup();
    void OnClickUpgrade();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t clickToken = 0;
};
