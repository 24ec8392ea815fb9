#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The community button outside the shop: a badge until its first press, and every press opens the invite.
class ButtonDiscord : public engine::Component {
public:
    engine::Button* Button = nullptr;
    engine::SceneObject* ObjReward = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    std::uint64_t clickToken = 0;
};
