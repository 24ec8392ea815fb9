#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "prestige/PrestigeUpgradeType.h"

namespace engine {
class Button;
class Image;
class SceneObject;
} // namespace engine
class UIPanelPurchaseAncients;

// One offer of the hiring panel: the kind's picture, pressed to see what it does.
class UIPanelPurchaseAncientsItem : public engine::Component {
public:
    UIPanelPurchaseAncients* PanelPurchaseAncients = nullptr;
    PrestigeUpgradeType Upgrade = PrestigeUpgradeType::UpgradeCostReduction;
    engine::Button* ButtonSelect = nullptr;
    engine::Image* Image = nullptr;
    engine::SceneObject* ObjSelected = nullptr;

    void Setup(PrestigeUpgradeType kind);
    void Select(bool on);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t clickToken = 0;
};
