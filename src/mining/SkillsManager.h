#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Singletone.h"
#include "engine/time/DateTime.h"
#include "mining/SkillSlotState.h"
#include "mining/SkillType.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The hero skills and the six active skills: the slot tables and prices, buying, learn-all, the global bonuses
// rebuilt from the record, and the active skills' running and cooling-down rules on the device clock.
// Every rule is static and reads the progress record; the component itself only owns the learn-all button.
class SkillsManager : public Singletone<SkillsManager> {
public:
    static constexpr int HeroCount = 42;
    static constexpr int SkillSlots = 6;
    // Only the first heroes' slots carry bonuses; the later heroes have damage slots alone.
    static constexpr int BonusHeroCount = 28;
    static constexpr int ActiveSkillCount = 6;
    // Best level from which the learn-all button is offered.
    static constexpr std::int32_t LearnAllTopScore = 2000;

    // Hero level needed for each slot.
    static constexpr std::array<std::int32_t, SkillSlots> LevelForSkill = {10, 25, 50, 75, 100, 125};
    // The slots of each hero, row = position - 1.
    static const std::array<std::array<SkillType, SkillSlots>, HeroCount>& HeroSkills();
    // The gold price of each slot, row = position - 1.
    static const std::array<std::array<double, SkillSlots>, HeroCount>& HeroSkillPrices();
    // Title of a skill type; the active types carry their active skill's name.
    static std::string_view SkillName(SkillType type);
    // Description of a skill type with the placeholder "{X}".
    static std::string_view SkillDescriptions(SkillType type);
    // The picture of a skill type: the scene's graphics collection's, or else the generic skills icon.
    static std::string SkillSpriteName(SkillType type);

    // --- Hero skills ---

    // Rebuilds the five global bonuses from HeroSkillsBought.
    static void Recalculate();
    // 2 to the number of bought damage slots of the hero at position row + 1.
    static double CalculateHeroDamageMultiplier(int row);
    // Bought slots of a hero, 0 to 6 (a damaged count is read within those bounds).
    static std::int32_t BoughtCount(int position);
    static SkillSlotState GetSlotState(int position, int slot);
    // Buys one slot when it is on sale and the gold pays for it; false (and nothing changed) otherwise.
    static bool BuySkill(int position, int slot);
    // The learn-all button: buys, hero by hero, every slot the level allows and the gold pays for.
    // Returns the number of slots bought.
    static int TryToLearnAllSkills();
    // Shows the learn-all button exactly when the best level has reached LearnAllTopScore.
    void CheckButtonAllSkills();

    // --- Active skills ---

    // 1 to 6 for the active types, 0 for any other.
    static int ActiveSkillNumber(SkillType type);
    // The active type of skill number 1 to 6.
    static SkillType ActiveSkillType(int number);
    static bool IsActiveSkillOwned(SkillType type);
    static std::string GetActiveSkillName(SkillType type);
    static std::string GetActiveSkillDescription(SkillType type);
    static engine::DateTime GetActiveSkillTimeUsed(SkillType type);
    // Base duration in seconds: 30 plus the archaeologist's bonus time.
    static float GetActiveSkillDuration(SkillType type);
    // Base cooldown in seconds, shortened by the archaeologist's coefficient.
    static float GetActiveSkillCooldown(SkillType type);
    // The duration as it runs: the base duration times the weapon's skill-duration factor.
    static float GetActiveSkillEffectiveDuration(SkillType type);
    // Seconds from the last use to now on the device clock; negative when the clock was set back.
    static double GetActiveSkillElapsed(SkillType type);
    // Whether the skill's effect runs now. A skill never used does not run.
    static bool IsActiveSkillActivated(SkillType type);
    // The skill is owned, not running and its cooldown is over: the button may start it.
    static bool CanActivateSkill(SkillType type);
    // Starts the skill now. Checks neither ownership nor cooldown; the skills panel does.
    static void ActivateSkill(SkillType type);

    // The learn-all button, shown from LearnAllTopScore on.
    engine::SceneObject* ButtonAllSkills = nullptr;
    // Moves the learn-all handler to another button object and updates its visibility.
    void SetButtonAllSkills(engine::SceneObject* button);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void AttachButton();
    void DetachButton();

    std::uint64_t allSkillsToken = 0;
};
