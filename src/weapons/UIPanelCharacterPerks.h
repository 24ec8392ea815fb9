#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

// The perks of the weapon shown in the details: one row per perk kind it has, with the value at its level and,
// below the last level, the growth of the next level in green.
class UIPanelCharacterPerks : public engine::Component {
public:
    static constexpr int Kinds = 7;
    static constexpr float RowHeight = 56.0f;

    std::array<engine::SceneObject*, Kinds> Rows{};
    std::array<engine::Text*, Kinds> Values{};

    static UIPanelCharacterPerks& Build(engine::SceneObject& parent, float x, float y, float w);

    void Setup(const std::string& id);
};
