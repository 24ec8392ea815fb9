/*
 * Keeps the rules for hero skills and for the timed skills they unlock. The progress record holds
 * one bought-slot count per hero, and the fixed tables turn that count into bonuses, damage
 * multipliers and ownership. Buying takes the money and raises the count first, then rebuilds the
 * derived factors, then sets up the diggers. A timed skill stores only the moment it was last
 * used; whether it is running or ready again is worked out from the clock on each call. The
 * component part only manages the button that learns every affordable skill.
 */
#include "mining/SkillsManager.h"

#include <algorithm>
#include <cmath>

#include "achievements/MissionsManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "mining/DerivedFactors.h"
#include "common/SoundCue.h"
#include "mining/Game.h"
#include "mining/GraphicsDataCollection.h"
#include "mining/SkillBonuses.h"
#include "mining/UIPanelHeroSkills.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"
#include "weapons/WeaponFactors.h"

namespace {

using T = SkillType;

// The row is the hero's position minus one and the column is the slot, in buying order. The record
// stores only how many slots are bought, so a count of 3 means the first three columns of the row.
// Reordering a row therefore changes what existing counts stand for, and moving an active type
// also requires a new OwnerSlot in ActiveSkills.
constexpr std::array<std::array<SkillType, SkillsManager::SkillSlots>, SkillsManager::HeroCount> Slots = {{
    {T::DamageX2, T::ActiveAutoClick, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},            // 1
    {T::DamageX2, T::DamageX2, T::DPS, T::DamageX2, T::ClickDamage, T::DamageX2},                     // 2
    {T::DamageX2, T::CritChanceClick, T::DamageX2, T::DamageX2, T::DamageX2, T::CritMultiplierClick}, // 3
    {T::DamageX2, T::ActiveBonusDPS, T::DamageX2, T::DPS, T::DamageX2, T::DamageX2},                  // 4
    {T::DamageX2, T::Gold, T::DamageX2, T::DamageX2, T::ClickDamage, T::DamageX2},                    // 5
    {T::DamageX2, T::DPS, T::DamageX2, T::DamageX2, T::CritMultiplierClick, T::DamageX2},             // 6
    {T::CritChanceClick, T::DamageX2, T::ActiveBonusGold, T::DamageX2, T::DamageX2, T::DamageX2},     // 7
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DPS, T::ClickDamage, T::DamageX2},                     // 8
    {T::DamageX2, T::DamageX2, T::Gold, T::DamageX2, T::DamageX2, T::CritChanceClick},                // 9
    {T::DamageX2, T::DPS, T::DamageX2, T::CritMultiplierClick, T::DamageX2, T::DamageX2},             // 10
    {T::CritMultiplierClick, T::DamageX2, T::DamageX2, T::DamageX2, T::ClickDamage, T::DamageX2},     // 11
    {T::DamageX2, T::DamageX2, T::DamageX2, T::ActiveBonusTapCritChance, T::DamageX2, T::DPS},        // 12
    {T::DamageX2, T::DamageX2, T::DamageX2, T::CritChanceClick, T::Gold, T::DamageX2},                // 13
    {T::DPS, T::DamageX2, T::DamageX2, T::DamageX2, T::ClickDamage, T::DamageX2},                     // 14
    {T::DamageX2, T::CritChanceClick, T::DamageX2, T::DamageX2, T::Gold, T::DamageX2},                // 15
    {T::DamageX2, T::ActiveBonusTapDamage, T::DPS, T::DamageX2, T::DamageX2, T::DamageX2},            // 16
    {T::DamageX2, T::DamageX2, T::Gold, T::DamageX2, T::ClickDamage, T::DamageX2},                    // 17
    {T::DPS, T::DamageX2, T::DamageX2, T::CritMultiplierClick, T::DamageX2, T::DamageX2},             // 18
    {T::DamageX2, T::DamageX2, T::CritChanceClick, T::DamageX2, T::DamageX2, T::DPS},                 // 19
    {T::DamageX2, T::DamageX2, T::DPS, T::DamageX2, T::ClickDamage, T::DamageX2},                     // 20
    {T::DamageX2, T::DamageX2, T::DamageX2, T::Gold, T::ActiveMinusBlockHP, T::DamageX2},             // 21
    {T::DPS, T::DamageX2, T::DamageX2, T::DamageX2, T::CritMultiplierClick, T::DamageX2},             // 22
    {T::DamageX2, T::DamageX2, T::DamageX2, T::CritChanceClick, T::ClickDamage, T::DamageX2},         // 23
    {T::DamageX2, T::DPS, T::DamageX2, T::DamageX2, T::DamageX2, T::Gold},                            // 24
    {T::CritMultiplierClick, T::Gold, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},            // 25
    {T::DamageX2, T::DamageX2, T::DPS, T::DamageX2, T::ClickDamage, T::DamageX2},                     // 26
    {T::DamageX2, T::ClickDamage, T::DamageX2, T::CritMultiplierClick, T::DamageX2, T::DamageX2},     // 27
    {T::DamageX2, T::DPS, T::DamageX2, T::DamageX2, T::DamageX2, T::CritChanceClick},                 // 28
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 29
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 30
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 31
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 32
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 33
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 34
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 35
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 36
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 37
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 38
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 39
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 40
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 41
    {T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2, T::DamageX2},                   // 42
}};

// Laid out like Slots, so the same pair of indices gives a slot's type and its price. The values
// reach 1e275, far beyond any integer type but still within the range of a double.
constexpr std::array<std::array<double, SkillsManager::SkillSlots>, SkillsManager::HeroCount> Prices = {{
    {100, 250, 1000, 10000, 100000, 400000},       // 1
    {500, 1500, 5000, 50000, 500000, 1000000},     // 2
    {2250, 6000, 2500, 200000, 2000000, 2e7},      // 3
    {10000, 25000, 100000, 1000000, 5000000, 1e7}, // 4
    {40000, 100000, 500000, 3000000, 3e7, 8e7},    // 5
    {200000, 500000, 3000000, 1.5e7, 2e8, 7e8},    // 6
    {1000000, 2000000, 1e7, 1e8, 5e8, 1e9},        // 7
    {3500000, 1e7, 4e7, 3e8, 7.5e8, 1.5e9},        // 8
    {2.5e7, 6e7, 2e8, 2e9, 8e9, 5e10},             // 9
    {1.5e8, 4e8, 2e9, 1e10, 1e11, 5e11},           // 10
    {1e9, 2.5e9, 1e10, 1e11, 5e11, 1e12},          // 11
    {1e10, 2e10, 1e11, 7e11, 7e12, 1e13},          // 12
    {6e10, 1.5e11, 6e11, 5e12, 5e13, 1e14},        // 13
    {5e11, 1.5e12, 5e12, 4e13, 4e14, 1e15},        // 14
    {5e12, 1e13, 5e13, 4e14, 4e15, 1e16},          // 15
    {4e13, 1e14, 5e14, 3e15, 3e16, 2e17},          // 16
    {4e14, 1e15, 5e15, 3e16, 3e17, 1e18},          // 17
    {3e15, 9e15, 3e16, 3e17, 1e18, 1e19},          // 18
    {3e16, 7e16, 3e17, 2e18, 8e18, 7e19},          // 19
    {2.5e17, 6e17, 2.5e18, 2e19, 1e20, 6e20},      // 20
    {3e18, 8e18, 3e19, 3e20, 3e21, 8e21},          // 21
    {9e19, 2e20, 9e20, 7e21, 4e22, 1e22},          // 22
    {3e21, 8e21, 4e22, 3e23, 3e24, 1e25},          // 23
    {1.5e23, 3.5e23, 1.5e24, 1e25, 1e26, 1e27},    // 24
    {4e25, 1e26, 4e26, 4e27, 1e28, 1e29},          // 25
    {2e28, 5e28, 2e29, 2e30, 2e31, 2e32},          // 26
    {1e41, 2e41, 1e42, 7e42, 1e44, 1e45},          // 27
    {1e56, 2e56, 1e57, 9e57, 8e58, 1e60},          // 28
    {5e65, 4e66, 4e67, 3e68, 1e69, 1e70},          // 29
    {5e79, 2e80, 1e81, 1e82, 1e83, 1e84},          // 30
    {5e90, 2e91, 1e92, 1e93, 1e94, 1e95},          // 31
    {5e103, 2e104, 1e105, 1e106, 1e107, 1e108},    // 32
    {5e115, 2e116, 1e117, 1e118, 1e119, 1e120},    // 33
    {5e127, 2e128, 1e129, 1e130, 1e131, 1e132},    // 34
    {5e140, 2e141, 1e142, 1e143, 1e144, 1e145},    // 35
    {5e156, 2e157, 1e158, 1e159, 1e160, 1e161},    // 36
    {5e170, 2e171, 1e172, 1e172, 1e173, 1e174},    // 37
    {5e187, 2e188, 1e189, 1e190, 1e191, 1e192},    // 38
    {5e205, 2e206, 1e207, 1e208, 1e209, 1e210},    // 39
    {5e225, 2e226, 1e227, 1e228, 1e229, 1e230},    // 40
    {5e245, 2e246, 1e247, 1e248, 1e249, 1e250},    // 41
    {5e270, 2e271, 1e272, 1e273, 1e274, 1e275},    // 42
}};

// The fixed data of one timed skill; the text's {X} is left for the caller to fill.
struct ActiveSkillInfo {
    SkillType Type;
    const char* Name;
    const char* Description;
    // The hero whose bought slots unlock the skill, and how many of them must be bought.
    int OwnerPosition;
    // Counted from one, unlike the slot indices elsewhere: ActiveAutoClick is at column 1 of hero
    // 1, so its value here is 2.
    int OwnerSlot;
    // In seconds, before the prestige reduction is applied.
    float BaseCooldown;
};

// The order sets the skill numbers 1 to 6, and those numbers choose the stored use time and the
// prestige bonus. Reordering the entries would attach stored times to other skills.
constexpr std::array<ActiveSkillInfo, SkillsManager::ActiveSkillCount> ActiveSkills = {{
    {T::ActiveAutoClick, "Tap-a-geddon", "Automatically tap 10 times per second for {X} seconds", 1, 2, 600.0f},
    {T::ActiveBonusDPS, "Hire new manager", "Increase DPS by 150% for {X} seconds", 4, 2, 600.0f},
    {T::ActiveBonusGold, "Greed is good", "Increases gold earned by 150% for {X} seconds", 7, 3, 1200.0f},
    {T::ActiveBonusTapCritChance, "Work harder", "Tap crit chance is 100% for {X} seconds", 12, 4, 1200.0f},
    {T::ActiveBonusTapDamage, "Fast&Furious pickaxe", "Increase tap damage by 250% for {X} seconds", 16, 2, 1200.0f},
    {T::ActiveMinusBlockHP, "Global warming", "Reduces blocks hp by 50% for {X} seconds", 21, 5, 900.0f},
}};

// Seconds a timed skill runs before the prestige bonus is added and the weapon factor applied.
constexpr float BaseDuration = 30.0f;
// What the rules give a type that is not an active skill.
constexpr float NonActiveSeconds = 1.0f;

// Numbers start at one, so the entry is at k - 1; a type that is not an active skill has number 0
// and gives nullptr.
const ActiveSkillInfo* FindActive(SkillType type) {
    const int k = SkillsManager::ActiveSkillNumber(type);
    return k == 0 ? nullptr : &ActiveSkills[static_cast<std::size_t>(k - 1)];
}

// Returns a pointer into the record itself, so ActivateSkill can write through it. Number 0, which
// stands for a type that is not active, ends in nullptr.
engine::DateTime* TimeUsedField(ProgressGame& game, int number) {
    switch (number) {
    case 1:
        return &game.TimeUsedActiveSkill1;
    case 2:
        return &game.TimeUsedActiveSkill2;
    case 3:
        return &game.TimeUsedActiveSkill3;
    case 4:
        return &game.TimeUsedActiveSkill4;
    case 5:
        return &game.TimeUsedActiveSkill5;
    case 6:
        return &game.TimeUsedActiveSkill6;
    default:
        return nullptr;
    }
}

// The extra seconds prestige gives the numbered skill; an unknown number adds nothing.
float BonusTime(const PrestigeCoefficients& c, int number) {
    switch (number) {
    case 1:
        return c.ActiveSkill1BonusTime;
    case 2:
        return c.ActiveSkill2BonusTime;
    case 3:
        return c.ActiveSkill3BonusTime;
    case 4:
        return c.ActiveSkill4BonusTime;
    case 5:
        return c.ActiveSkill5BonusTime;
    case 6:
        return c.ActiveSkill6BonusTime;
    default:
        return 0.0f;
    }
}

// Hero positions count from one, while slots count from zero.
bool ValidPosition(int position) {
    return position >= 1 && position <= SkillsManager::HeroCount;
}
bool ValidSlot(int slot) {
    return slot >= 0 && slot < SkillsManager::SkillSlots;
}

// The level is read at the position itself, whereas the bought counter is at position - 1: hero 1
// uses Upgrades[1] but HeroSkillsBought[0]. A record too short for the hero counts as level 0.
std::int32_t HeroLevel(const ProgressGame& game, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= game.Upgrades.size()) {
        return 0;
    }
    return game.Upgrades[static_cast<std::size_t>(position)];
}

// The hero's bought-slot counter in the record, or nullptr when the record does not hold one.
std::int32_t* BoughtField(ProgressGame& game, int position) {
    // The size is checked as well as the position, because the vector in the record may hold fewer
    // entries than there are heroes.
    if (!ValidPosition(position) || static_cast<std::size_t>(position - 1) >= game.HeroSkillsBought.size()) {
        return nullptr;
    }
    return &game.HeroSkillsBought[static_cast<std::size_t>(position - 1)];
}

// Gives nullptr when there is no Game instance, and callers then skip the step that updates the
// mining scene.
Game* MiningGame() {
    return Game::HasInstance() ? Game::Instance() : nullptr;
}

// Reports purchases to the missions; zero or a negative count is not reported.
void CountBoughtSkills(std::int32_t n) {
    if (n > 0) {
        MissionsManager::IncrementMission(MissionType::BuyHeroUpgrades, n);
    }
}

} // namespace

// Refers to the constant table in this file, so the reference stays valid for the whole run.
const std::array<std::array<SkillType, SkillsManager::SkillSlots>, SkillsManager::HeroCount>&
SkillsManager::HeroSkills() {
    return Slots;
}

const std::array<std::array<double, SkillsManager::SkillSlots>, SkillsManager::HeroCount>&
SkillsManager::HeroSkillPrices() {
    return Prices;
}

// Passive types are named here, and the active ones fall through to their table entry. A value
// that is neither gives an empty string.
std::string_view SkillsManager::SkillName(SkillType type) {
    switch (type) {
    case T::DamageX2:
        return "Damage increase";
    case T::DPS:
        return "DPS of all heroes increase";
    case T::Gold:
        return "Gold gained increase";
    case T::ClickDamage:
        return "Tap damage increase";
    case T::CritChanceClick:
        return "Tap critical chance increase";
    case T::CritMultiplierClick:
        return "Tap critical multiplier inrease";
    case T::Skill:
        return "Skill Description";
    default:
        break;
    }
    const ActiveSkillInfo* info = FindActive(type);
    return info ? info->Name : "";
}

// Follows the same path as SkillName. The percentages are plain text, so a change to the amounts
// in Recalculate has to be repeated here: 1.2 there is the 20% of the DPS text.
std::string_view SkillsManager::SkillDescriptions(SkillType type) {
    switch (type) {
    case T::DamageX2:
        return "Increases {X}'s damage by 100%";
    case T::DPS:
        return "Increases DPS of all heroes by 20%";
    case T::Gold:
        return "Increases all gold found by 25%";
    case T::ClickDamage:
        return "Increases your tap damage by 0.5% of your total DPS";
    case T::CritChanceClick:
        return "Increases your tap critical chance by 2%";
    case T::CritMultiplierClick:
        return "Increases your tap damage critical multiplier by 100%";
    case T::Skill:
        return "Skill Description";
    default:
        break;
    }
    const ActiveSkillInfo* info = FindActive(type);
    return info ? info->Description : "";
}

std::string SkillsManager::SkillSpriteName(SkillType type) {
    // A sprite from the graphics collection wins; with no collection, or an empty name from it,
    // one of two general icons is used.
    if (GraphicsDataCollection::HasInstance()) {
        std::string sprite = GraphicsDataCollection::Instance()->GetSkillSprite(type);
        if (!sprite.empty()) {
            return sprite;
        }
    }
    return ActiveSkillNumber(type) != 0 ? "icon_active" : "icon_skills";
}

// --- Hero skills ---

void SkillsManager::Recalculate() {
    // Starting from a fresh value each time keeps repeated calls from stacking the same bonuses.
    SkillBonuses result;
    result.GlobalDPSBonus = 1;
    result.GlobalGoldBonus = 1;
    // The click percentage and the crit chance are sums, so they start at 0, while the two global
    // factors are products and start at 1. The crit multiplier starts at 2 and grows by one per
    // slot: two such slots give 4.
    result.ClickDPSPercent = 0;
    result.CritChanceClick = 0;
    result.CritMultiplierClick = 2;
    // Rows 29 to 42 of Slots hold only DamageX2, which adds nothing to these global bonuses.
    for (int position = 1; position <= BonusHeroCount; ++position) {
        const std::int32_t n = BoughtCount(position);
        for (int j = 0; j < n; ++j) {
            // The index stays inside the row because BoughtCount never exceeds SkillSlots.
            switch (Slots[static_cast<std::size_t>(position - 1)][static_cast<std::size_t>(j)]) {
            case T::DPS:
                // Slots of this kind compound: two of them give 1.2 * 1.2 = 1.44, not 1.4.
                result.GlobalDPSBonus *= 1.2;
                break;
            case T::Gold:
                result.GlobalGoldBonus *= 1.25;
                break;
            case T::ClickDamage:
                result.ClickDPSPercent += 0.005;
                break;
            case T::CritChanceClick:
                result.CritChanceClick += 0.02;
                break;
            case T::CritMultiplierClick:
                result.CritMultiplierClick += 1;
                break;
            // DamageX2 acts on its own hero through CalculateHeroDamageMultiplier, and active
            // types act only while running, so neither is counted here.
            default:
                break;
            }
        }
    }
    SkillBonuses::Get() = result;
}

// Takes a row counted from zero, so row 0 is the hero at position 1. Each bought DamageX2 slot
// doubles the damage: with four slots bought, hero 1 has three of them and one active type, which
// gives 8. A row outside the table leaves the damage unchanged.
double SkillsManager::CalculateHeroDamageMultiplier(int row) {
    const int position = row + 1;
    if (!ValidPosition(position)) {
        return 1.0;
    }
    const std::int32_t n = BoughtCount(position);
    int doubles = 0;
    for (int j = 0; j < n; ++j) {
        if (Slots[static_cast<std::size_t>(row)][static_cast<std::size_t>(j)] == T::DamageX2) {
            ++doubles;
        }
    }
    // Computes 2 to the power of the number of doublings.
    return std::ldexp(1.0, doubles);
}

// The stored count is clamped to 0..SkillSlots, so callers can use it as a loop limit over a table
// row. A hero without a counter has bought nothing.
std::int32_t SkillsManager::BoughtCount(int position) {
    std::int32_t* field = BoughtField(Progress::game(), position);
    return field ? std::clamp<std::int32_t>(*field, 0, SkillSlots) : 0;
}

// The level lock is tested before the order lock, so a slot that fails both reports the level.
// With two slots bought and a sufficient level, slot 2 is Buyable and slot 4 is
// LockedByPreviousSkill.
SkillSlotState SkillsManager::GetSlotState(int position, int slot) {
    const std::int32_t n = BoughtCount(position);
    if (slot < n) {
        return SkillSlotState::Bought;
    }
    if (!ValidSlot(slot) || HeroLevel(Progress::game(), position) < LevelForSkill[static_cast<std::size_t>(slot)]) {
        return SkillSlotState::LockedByLevel;
    }
    return slot == n ? SkillSlotState::Buyable : SkillSlotState::LockedByPreviousSkill;
}

bool SkillsManager::BuySkill(int position, int slot) {
    // The range checks come first because both indices are used on the price table below.
    if (!ValidPosition(position) || !ValidSlot(slot) || GetSlotState(position, slot) != SkillSlotState::Buyable) {
        return false;
    }
    auto& game = Progress::game();
    std::int32_t* bought = BoughtField(game, position);
    const double price = Prices[static_cast<std::size_t>(position - 1)][static_cast<std::size_t>(slot)];
    // A hero whose counter is not in the record still counts as having bought 0, so slot 0 can
    // look buyable; the null check stops the purchase before money is taken. A balance equal to
    // the price is enough.
    if (!bought || game.MoneyValue() < price) {
        return false;
    }
    game.SetMoneyValue(game.MoneyValue() - price);
    SoundCue::Play(SoundEffect::Purchase);
    *bought = slot + 1;
    // The new count must be stored before this, so that whatever is rebuilt from the bought skills
    // includes this slot. The diggers follow, since their damage depends on those bonuses.
    DerivedFactors::Rebuild(DerivedFactors::Input::HeroSkills);
    if (Game* mining = MiningGame()) {
        mining->SetupDiggers();
    }
    CountBoughtSkills(1);
    return true;
}

// Goes through the heroes from position 1 upwards, so earlier heroes have first call on the money.
// Returns how many slots were bought. With 400 gold, nothing bought and a sufficient level, hero 1
// takes the slots for 100 and 250; the remaining 50 pays for no other slot.
int SkillsManager::TryToLearnAllSkills() {
    auto& game = Progress::game();
    int total = 0;
    for (int position = 1; position <= HeroCount; ++position) {
        std::int32_t* bought = BoughtField(game, position);
        if (!bought) {
            continue;
        }
        const std::int32_t level = HeroLevel(game, position);
        // Starts at the first slot not yet bought, since slots can only be bought in order.
        for (int j = BoughtCount(position); j < SkillSlots; ++j) {
            const double price = Prices[static_cast<std::size_t>(position - 1)][static_cast<std::size_t>(j)];
            // The first slot that fails ends this hero's turn, because a later one may not be
            // bought ahead of it. The search then moves on to the next hero.
            if (level < LevelForSkill[static_cast<std::size_t>(j)] || price > game.MoneyValue()) {
                break;
            }
            game.SetMoneyValue(game.MoneyValue() - price);
            *bought = j + 1;
            CountBoughtSkills(1);
            ++total;
        }
    }
    // The rebuild runs once after all purchases instead of once per slot, and not at all when
    // nothing was bought.
    if (total > 0) {
        // The figures take their damage from the bonuses, so those come first.
        DerivedFactors::Rebuild(DerivedFactors::Input::HeroSkills);
        if (Game* mining = MiningGame()) {
            mining->SetupDiggers();
        }
    }
    return total;
}

void SkillsManager::CheckButtonAllSkills() {
    // The button is optional. It shows once the top score reaches the limit, with the limit itself
    // included.
    if (ButtonAllSkills) {
        ButtonAllSkills->SetActive(Progress::game().TopScoreValue() >= LearnAllTopScore);
    }
}

// --- Active skills ---

int SkillsManager::ActiveSkillNumber(SkillType type) {
    for (std::size_t i = 0; i < ActiveSkills.size(); ++i) {
        if (ActiveSkills[i].Type == type) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

SkillType SkillsManager::ActiveSkillType(int number) {
    if (number < 1 || number > ActiveSkillCount) {
        // Skill has no entry in ActiveSkills, so passing this result on is treated as a type that
        // is not active.
        return T::Skill;
    }
    return ActiveSkills[static_cast<std::size_t>(number - 1)].Type;
}

bool SkillsManager::IsActiveSkillOwned(SkillType type) {
    const ActiveSkillInfo* info = FindActive(type);
    // Comparing counts is enough because slots are bought in order: ActiveMinusBlockHP is the
    // fifth slot of hero 21, so it is owned once five slots are bought there.
    return info && BoughtCount(info->OwnerPosition) >= info->OwnerSlot;
}

std::string SkillsManager::GetActiveSkillName(SkillType type) {
    const ActiveSkillInfo* info = FindActive(type);
    return info ? info->Name : "";
}

std::string SkillsManager::GetActiveSkillDescription(SkillType type) {
    const ActiveSkillInfo* info = FindActive(type);
    return info ? info->Description : "";
}

// MinValue stands for a skill that has not been used, and is also the answer for a type that is
// not active.
engine::DateTime SkillsManager::GetActiveSkillTimeUsed(SkillType type) {
    engine::DateTime* field = TimeUsedField(Progress::game(), ActiveSkillNumber(type));
    return field ? *field : engine::DateTime::MinValue();
}

float SkillsManager::GetActiveSkillDuration(SkillType type) {
    const int k = ActiveSkillNumber(type);
    if (k == 0) {
        return NonActiveSeconds;
    }
    // The prestige bonus is added in seconds: a bonus of 10 gives 40.
    return BonusTime(PrestigeCoefficients::Get(), k) + BaseDuration;
}

float SkillsManager::GetActiveSkillCooldown(SkillType type) {
    const ActiveSkillInfo* info = FindActive(type);
    if (!info) {
        return NonActiveSeconds;
    }
    // The prestige coefficient multiplies the base time: at 0.5, a base of 600 seconds becomes
    // 300.
    return info->BaseCooldown * PrestigeCoefficients::Get().SkillsCooldownReductionCoof;
}

// The weapon factor scales the whole duration, prestige bonus included: 40 seconds at a factor of
// 1.5 last 60. This is the length that decides whether a skill is still running.
float SkillsManager::GetActiveSkillEffectiveDuration(SkillType type) {
    return GetActiveSkillDuration(type) * WeaponFactors::Get().SkillsDuration;
}

// Seconds since activation by the world's clock. For an unused skill this counts from MinValue and
// is therefore huge, which lets the cooldown test in CanActivateSkill pass.
double SkillsManager::GetActiveSkillElapsed(SkillType type) {
    const engine::DateTime now = engine::World::Current().GetClock().Now();
    return (now - GetActiveSkillTimeUsed(type)).TotalSeconds();
}

bool SkillsManager::IsActiveSkillActivated(SkillType type) {
    // A skill that was never used is ruled out explicitly before any time is compared.
    if (ActiveSkillNumber(type) == 0 || GetActiveSkillTimeUsed(type) == engine::DateTime::MinValue()) {
        return false;
    }
    return GetActiveSkillElapsed(type) <= static_cast<double>(GetActiveSkillEffectiveDuration(type));
}

// The cooldown runs from the moment of activation, not from the end of the effect: with 30 seconds
// of effect and a cooldown of 600, the skill is ready 570 seconds after it ends. The separate
// running test matters when bonuses make the effect longer than the cooldown.
bool SkillsManager::CanActivateSkill(SkillType type) {
    if (!IsActiveSkillOwned(type) || IsActiveSkillActivated(type)) {
        return false;
    }
    return GetActiveSkillElapsed(type) >= static_cast<double>(GetActiveSkillCooldown(type));
}

// Restarts the skill's time without testing ownership or cooldown; CanActivateSkill answers those.
// A type that is not active changes nothing.
void SkillsManager::ActivateSkill(SkillType type) {
    engine::DateTime* field = TimeUsedField(Progress::game(), ActiveSkillNumber(type));
    if (!field) {
        return;
    }
    *field = engine::World::Current().GetClock().Now();
    // Only this skill needs the blocks set up again. Its use time is already stored, so code
    // asking whether it is running gets yes by then.
    if (type == T::ActiveMinusBlockHP) {
        if (Game* mining = MiningGame()) {
            mining->ResetupBlocks();
        }
    }
}

// --- Component ---

void SkillsManager::SetButtonAllSkills(engine::SceneObject* button) {
    // The old button must be released while the pointer still refers to it; after the assignment
    // its subscription could no longer be reached.
    DetachButton();
    ButtonAllSkills = button;
    // While the component is disabled the subscription waits for OnEnable.
    if (IsActiveAndEnabled()) {
        AttachButton();
    }
    CheckButtonAllSkills();
}

void SkillsManager::AttachButton() {
    // A nonzero token means the click is already subscribed, so enabling twice cannot make one
    // press buy twice.
    if (!ButtonAllSkills || allSkillsToken) {
        return;
    }
    if (auto* button = ButtonAllSkills->GetComponent<engine::Button>()) {
        allSkillsToken = button->AddOnClick([] {
            // The hero skills panel is refreshed only when something was bought, and only if it
            // exists.
            if (TryToLearnAllSkills() > 0) {
                if (UIPanelHeroSkills* panel = UIPanelHeroSkills::Find()) {
                    panel->Refresh();
                }
            }
        });
    }
}

void SkillsManager::DetachButton() {
    if (ButtonAllSkills && allSkillsToken) {
        if (auto* button = ButtonAllSkills->GetComponent<engine::Button>()) {
            button->RemoveOnClick(allSkillsToken);
        }
    }
    // Cleared even when there was nothing to remove, since AttachButton does nothing while a token
    // is held.
    allSkillsToken = 0;
}

void SkillsManager::OnEnable() {
    AttachButton();
}

void SkillsManager::OnDisable() {
    DetachButton();
}

void SkillsManager::Start() {
    // Sets the button's first visibility from the saved top score.
    CheckButtonAllSkills();
}
