#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "mining/MultType.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The buy-mode selector of the hero list: six buttons, each with a marker shown while its mode is in use.
class UpgradesMult : public engine::Component {
public:
    static constexpr int ModeCount = 6;
    // Button order: x1, x10, x25, x50, x100, max.
    static constexpr std::array<MultType, ModeCount> Modes{MultType::x1,  MultType::x10,  MultType::x25,
                                                           MultType::x50, MultType::x100, MultType::max};

    std::array<engine::Button*, ModeCount> Buttons{};
    std::array<engine::SceneObject*, ModeCount> Markers{};

    // The mode in use, World-wide.
    static MultType CurrentType();
    // 1, 10, 25, 50 or 100 levels per press; -1 for max (as many as the gold pays for).
    static int GetMultiplier();
    static int GetMultiplier(MultType type);

    void SetMultType(MultType type);
    void OnClickX1() { SetMultType(MultType::x1); }
    void OnClickX10() { SetMultType(MultType::x10); }
    void OnClickX25() { SetMultType(MultType::x25); }
    void OnClickX50() { SetMultType(MultType::x50); }
    void OnClickX100() { SetMultType(MultType::x100); }
    void OnClickX_Max() { SetMultType(MultType::max); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowMarkers();
    std::array<std::uint64_t, ModeCount> tokens{};
};
