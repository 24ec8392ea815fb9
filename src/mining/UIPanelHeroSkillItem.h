#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "mining/SkillSlotState.h"
#include "mining/SkillType.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

class UIPanelHeroSkills;

// One slot of the hero-skills panel: what the slot gives, the level that unlocks it, and its price and buy button
// while it is on sale.
class UIPanelHeroSkillItem : public engine::Component {
public:
    // Gold a slot still on sale re-checks against this often, in seconds of frame time.
    static constexpr float RefreshSeconds = 0.1f;

    std::int32_t HeroPosition = 0;
    std::int32_t Slot = 0;
    SkillType Type = SkillType::DamageX2;
    double Price = 0.0;
    bool IsBought = false;
    SkillSlotState State = SkillSlotState::LockedByLevel;

    engine::Image* Icon = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextDescription = nullptr;
    engine::Text* TextUnlockLevel = nullptr;
    engine::Text* TextPrice = nullptr;
    engine::Button* ButtonBuy = nullptr;
    engine::SceneObject* ObjLockedByLevel = nullptr;
    engine::SceneObject* ObjLockedByPrevious = nullptr;
    UIPanelHeroSkills* Panel = nullptr;

    // Fills the entry for one slot of one hero.
    void Setup(std::int32_t heroPosition, std::int32_t slot, SkillType type, std::int32_t unlockLevel,
               SkillSlotState state, double price);
    // The buy button's usability and the price's colour against the current gold.
    void RefreshPrice();
    // The buy button: buys the slot and shows the panel again for the same hero.
    void OnClickBuy();

    // The description with its placeholder filled in: the hero's name for a damage slot, the running duration
    // in seconds for an active skill.
    static std::string Describe(SkillType type, std::int32_t heroPosition);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::uint64_t buyToken = 0;
    float timer = 0.0f;
};
