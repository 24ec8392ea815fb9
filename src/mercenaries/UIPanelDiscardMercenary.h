#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class UIPanelMercenaries;

// Asks before a mercenary leaves the roster: burial of a dead one, or discarding a living, idle one (no refund).
class UIPanelDiscardMercenary : public engine::Component {
public:
    UIPanelMercenaries* PanelMercenaries = nullptr;
    engine::Button* ButtonClose = nullptr;
    engine::Button* ButtonYes = nullptr;
    engine::Button* ButtonNo = nullptr;
    engine::Text* TextDiscard = nullptr;
    engine::Text* TextBury = nullptr;
    engine::Text* Title = nullptr;
    int currentMercenary = -1;
    bool isDiscard = false;

    void Setup(int index, bool discard);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Yes();
    void Hide();

    std::vector<std::uint64_t> tokens;
};
