#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
}
class PanelUpgrades;

// Ties the bottom bar's "ButtonUpgrades" to the hero panel: each press opens the panel, or closes it when open.
// The bar may be built before or after the panel, so the button is looked up once the scene has started.
class PanelUpgradesOpener : public engine::Component {
public:
    PanelUpgrades* Panel = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Attach();
    engine::Button* button = nullptr;
    std::uint64_t token = 0;
    bool started = false;
};
