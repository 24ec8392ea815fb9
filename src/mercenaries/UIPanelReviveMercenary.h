#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class UIPanelMercenaries;

// Offers a dead mercenary's revival: a bonus life first when it has one, otherwise (or after a No) gems.
class UIPanelReviveMercenary : public engine::Component {
public:
    UIPanelMercenaries* PanelMercenaries = nullptr;
    engine::Button* ButtonClose = nullptr;
    engine::Button* ButtonYes = nullptr;
    engine::Button* ButtonNo = nullptr;
    engine::Text* TextRevivePrice = nullptr;
    int currentMercenary = -1;
    bool isFreeLive = false;

    void Setup(int index, bool freeLive);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Yes();
    void No();
    void Hide();

    std::vector<std::uint64_t> tokens;
};
