#pragma once

#include <array>
#include <cstdint>

#include "common/Singletone.h"
#include "engine/core/Signal.h"
#include "mining/SkillsManager.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class UIPanelHeroSkillItem;

// The six skills of one hero, in slot order, with their prices; opened from the hero's row.
class UIPanelHeroSkills : public Singletone<UIPanelHeroSkills> {
public:
    static constexpr bool IsDestructable = true;

    engine::Text* TextName = nullptr;
    engine::Text* TextLevel = nullptr;
    engine::Text* TextDamage = nullptr;
    std::array<UIPanelHeroSkillItem*, SkillsManager::SkillSlots> Items{};
    engine::Button* ButtonClose = nullptr;
    // The hero shown, 0 before the first Show.
    std::int32_t HeroPosition = 0;

    // The panel of the current scene, or nullptr when it has none.
    static UIPanelHeroSkills* Find();

    // Shows the panel for the hero at `position` (1 to 42); any other position is ignored.
    void Show(std::int32_t position);
    void Hide();
    // Sets everything up again for the hero shown, when the panel is open.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill(std::int32_t position);

    std::uint64_t closeToken = 0;
    engine::Signal<>::Token languageToken;
};
