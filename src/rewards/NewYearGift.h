#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The one New Year gift of a record: 100 gems, shown until claimed.
class NewYearGift : public engine::Component {
public:
    engine::SceneObject* Gift = nullptr;
    engine::Button* ButtonGift = nullptr;

    void ClaimGift();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t token = 0;
};
