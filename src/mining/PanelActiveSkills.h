#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "mining/SkillsManager.h"

namespace engine {
class Button;
}

class UIActiveSkillItem;

// The six active skills, each with its button and its running or cooldown time.
class PanelActiveSkills : public engine::Component {
public:
    std::array<UIActiveSkillItem*, SkillsManager::ActiveSkillCount> Items{};
    engine::Button* ButtonClose = nullptr;

    void Show();
    void Hide();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t closeToken = 0;
};
