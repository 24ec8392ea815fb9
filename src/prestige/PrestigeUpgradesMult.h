#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "mining/MultType.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The buy-mode selector of the archaeologist list, apart from the heroes' one: a button and a marker per offered
// mode, only the chosen mode's marker shown.
class PrestigeUpgradesMult : public engine::Component {
public:
    struct Option {
        MultType Type = MultType::x1;
        engine::Button* Button = nullptr;
        engine::SceneObject* Marker = nullptr;
    };
    std::vector<Option> Options;

    // The mode in use, World-wide.
    static MultType CurrentType();
    // 1, 10, 25, 50 or 100 levels per press; -1 for max.
    static int GetMultiplier();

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
    std::vector<std::uint64_t> tokens;
};
