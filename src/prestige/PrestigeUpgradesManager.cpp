/*
 * Turns archaeologist levels into effect values, prices, texts and coefficients. GetValue is the
 * centre: the descriptions format its result, and CalculateCoofs converts it into the multipliers,
 * seconds and starting gold of PrestigeCoefficients. Levels and description texts are looked up by
 * the kind's number, so the enum order binds the tables to the progress record. The coefficients
 * do not follow a level by themselves: CalculateCoofs has to run after each change.
 */
#include "prestige/PrestigeUpgradesManager.h"

#include <algorithm>
#include <cmath>

#include "common/BigNumberFormat.h"
#include "engine/text/NumberFormat.h"
#include "localization/LocalizationManager.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"

namespace {

using Kind = PrestigeUpgradeType;

// The index is the level, so level 3 gives 1000 gold and level 0 none. Raising
// StartingGoldMaxLevel without adding entries would still compile and leave zeros at the end.
constexpr std::array<double, PrestigeUpgradesManager::StartingGoldMaxLevel + 1> StartingGoldByLevel = {
    0, 50, 250, 1000, 4000, 20000, 100000, 400000, 2500000, 15000000, 100000000};

// An enum class can hold a number outside its listed values after a cast, so the text lookups and
// GetPrice check it first.
bool IsKnown(Kind kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < PrestigeUpgradesManager::KindCount;
}

// (1 - e^(-rate·L)) · scale, every step in single precision as the coefficients are.
float Saturating(float rate, float scale, std::int32_t level) {
    // The result is 0 at level 0 and flattens towards scale, so a reduction cannot pass its limit
    // however high the level. With rate 0.01 and scale 100, level 10 gives about 9.52 and level
    // 100 about 63.21.
    const float exponent = -rate * static_cast<float>(level);
    const auto e = static_cast<float>(std::exp(static_cast<double>(exponent)));
    return (1.0f - e) * scale;
}

// A record shorter than the list of kinds reads as level 0 for the kinds it lacks.
std::int32_t LevelOf(const std::vector<std::int32_t>& levels, Kind kind) {
    const auto k = static_cast<std::size_t>(kind);
    return k < levels.size() ? levels[k] : 0;
}

} // namespace

const std::array<std::string, PrestigeUpgradesManager::KindCount>& PrestigeUpgradesManager::Names() {
    // The entries follow the enum's numbering. One left out would still compile: those after it
    // would move down a place and the last would be an empty string.
    static const std::array<std::string, KindCount> names = {
        "Whispergrip, the Wanderer",        "Rusthand, the Slumbering Scientist",
        "Orcdros, Bishop of Oil",           "Hatehands, the Ravaged Miner",
        "Medir, Blasphemer of Light",       "Vec-Zol, the Dark Witch",
        "Tasi, Bishop of Digging",          "Dhalmol, Eater of Speech",
        "Nilidora, Despair Golem",          "Othmo, the Secret Conjurer",
        "Sodari, Avatar of Iron",           "Mungudr, King of Greed",
        "Nila, the Lifeless Princess",      "Fiendfeet, the Cart-wrecker",
        "Ironspleen, the Golden Conjurer",  "Lorkket, the Silver Champion",
        "Dhalippus, the Mystic Consultant",
    };
    return names;
}

const std::array<std::string, PrestigeUpgradesManager::KindCount>& PrestigeUpgradesManager::Descriptions() {
    // {X} marks where DescriptionText puts the value. The sign and unit around it are part of the
    // text, so they must agree with what GetValue returns for that kind.
    static const std::array<std::string, KindCount> descriptions = {
        "-{X}% miners cost",
        "-{X}% skills cooldown",
        "+{X} sec 'Tap-a-geddon' duration",
        "+{X} sec 'Hire new manager' duration",
        "+{X} sec 'Greed is good' duration",
        "+{X} sec 'Work harder' duration",
        "+{X} sec 'Fast&Furious pickaxe' duration",
        "+{X} sec 'Global warming' duration",
        "-{X}% nether quartz blocks hp",
        "+{X}% idle gold gained",
        "+{X}% idle dps",
        "+{X}% gold gained",
        "+{X}% critical tap damage",
        "+{X}% tap damage",
        "+{X} to starting gold after evacuation",
        "+{X} to starting zone after evacuation",
        "+{X}% to archaeology fragments drop",
    };
    return descriptions;
}

const std::array<std::string, PrestigeUpgradesManager::KindCount>& PrestigeUpgradesManager::DescriptionsGeneric() {
    static const std::array<std::string, KindCount> descriptions = {
        "Reduced miners cost",
        "Reduced skills cooldown",
        "Increased 'Tap-a-geddon' duration",
        "Increased 'Hire new manager' duration",
        "Increased 'Greed is good' duration",
        "Increased 'Work harder' duration",
        "Increased 'Fast&Furious pickaxe' duration",
        "Increased 'Global warming' duration",
        "Reduced nether blocks hp",
        "Increased idle gold gain",
        "Increased idle dps",
        "Increased gold gain",
        "Increased critical tap damage",
        "Increased tap damage",
        "Gain starting gold after evacuation",
        "Start at higher zone after evacuation",
        "Gain more archeologoy fragments",
    };
    return descriptions;
}

std::string PrestigeUpgradesManager::DescriptionText(PrestigeUpgradeType kind, std::int32_t level) {
    if (!IsKnown(kind)) {
        return {};
    }
    const auto k = static_cast<std::size_t>(kind);
    const std::string value = FormatValuesForDescription(kind, level);
    // A localized text wins and takes the value through engine::Format; the table is the fallback.
    // Idle gold at level 2 has the value 40, so the fallback reads "+40% idle gold gained".
    if (const auto text = LocalizationManager::Lookup("archaeologists.effect." + std::to_string(k))) {
        return engine::Format(*text, value);
    }
    std::string text = Descriptions()[k];
    // Only the first {X} is replaced, and a text without one is returned as it stands.
    if (const auto at = text.find("{X}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

std::string PrestigeUpgradesManager::DescriptionGenericText(PrestigeUpgradeType kind) {
    if (!IsKnown(kind)) {
        return {};
    }
    const auto k = static_cast<std::size_t>(kind);
    return LocalizationManager::Lookup("archaeologists.about." + std::to_string(k)).value_or(DescriptionsGeneric()[k]);
}

const std::array<float, PrestigeUpgradesManager::KindCount>& PrestigeUpgradesManager::SummonCosts() {
    static const std::array<float, KindCount> costs = {1,   2,   5,    8,    15,   30,   60,   120, 250,
                                                       500, 750, 1100, 1600, 2100, 2600, 3300, 4000};
    return costs;
}

double PrestigeUpgradesManager::GetValue(PrestigeUpgradeType kind, std::int32_t level) {
    const double l = level;
    // The unit depends on the kind: percent for reductions and bonuses, seconds for skill
    // durations, gold or zones for the two starts. Level 3 gives 6 seconds for a skill, 60 percent
    // for idle gold and 15 percent for gold.
    switch (kind) {
    case Kind::UpgradeCostReduction:
    case Kind::BossLifeReduction:
        return Saturating(0.01f, 100.0f, level);
    case Kind::SkillsCooldownReduction:
        return Saturating(0.026f, 75.0f, level);
    case Kind::ActiveSkill1Duration:
    case Kind::ActiveSkill2Duration:
    case Kind::ActiveSkill3Duration:
    case Kind::ActiveSkill4Duration:
    case Kind::ActiveSkill5Duration:
    case Kind::ActiveSkill6Duration:
        return 2 * l;
    case Kind::IdleGold:
    case Kind::IdleDPS:
    case Kind::TapDamage:
        return 20 * l;
    case Kind::Gold:
        return 5 * l;
    case Kind::CriticalDamage:
        return 15 * l;
    case Kind::StartingGoldAfterPrestige:
        // The table ends at the maximum level; a damaged level outside it reads as the nearest end.
        return StartingGoldByLevel[static_cast<std::size_t>(std::clamp(level, 0, StartingGoldMaxLevel))];
    case Kind::StartingLevelAfterPrestige:
        return l;
    case Kind::BonusPrestigePoints:
        return 3 * l;
    }
    // Reached only by a number outside the enum, since the switch names every kind.
    return 1;
}

double PrestigeUpgradesManager::GetPrice(PrestigeUpgradeType kind, std::int32_t level) {
    if (!IsKnown(kind)) {
        return 1;
    }
    // Tested before the formulas, which would give 1 or 2 here, so level 1 is free for each known
    // kind.
    if (level == 1) {
        return 0;
    }
    const double l = level;
    // Three rates of growth: level 4 costs 4, 8 or 16, from the first group to the last. The
    // default takes the reductions and skill durations, so a kind added without its own case would
    // get the steepest one.
    switch (kind) {
    case Kind::IdleGold:
    case Kind::IdleDPS:
    case Kind::Gold:
    case Kind::CriticalDamage:
    case Kind::TapDamage:
        return l;
    case Kind::StartingGoldAfterPrestige:
    case Kind::StartingLevelAfterPrestige:
    case Kind::BonusPrestigePoints:
        return std::pow(l, 1.5);
    default:
        return std::pow(2.0, l);
    }
}

std::int32_t PrestigeUpgradesManager::GetMaxLevel(PrestigeUpgradeType kind) {
    // Only starting gold is capped, because its values come from a table that ends; the other
    // kinds use formulas and report -1.
    return kind == Kind::StartingGoldAfterPrestige ? StartingGoldMaxLevel : -1;
}

std::string PrestigeUpgradesManager::FormatValuesForDescription(PrestigeUpgradeType kind, std::int32_t level) {
    const double value = GetValue(kind, level);
    // The saturating values have long fractions and are rounded to two decimals, 9.516 to 9.52.
    // Kinds in the default case are whole multiples of the level, so the shortest exact form
    // prints them without a fraction.
    switch (kind) {
    case Kind::UpgradeCostReduction:
    case Kind::SkillsCooldownReduction:
    case Kind::BossLifeReduction:
        return engine::FormatFixed(value, 2, BigNumberFormat::DeviceCulture());
    case Kind::StartingGoldAfterPrestige:
        return BigNumberFormat::FormatNumber(value, BigNumberFormat::Notation::Scientific);
    default:
        return engine::FormatRoundTrip(value, BigNumberFormat::DeviceCulture());
    }
}

void PrestigeUpgradesManager::CalculateCoofs() {
    std::vector<std::int32_t>& levels = Progress::game().UpgradesPrestige;
    const auto gold = static_cast<std::size_t>(Kind::StartingGoldAfterPrestige);
    // levels is a reference, so the cap is written back into the progress record itself: 14
    // becomes 10. A negative level is left alone here and read as 0 by the clamp in GetValue.
    if (gold < levels.size() && levels[gold] > StartingGoldMaxLevel) {
        levels[gold] = StartingGoldMaxLevel;
    }
    CalculateCoofs(levels, PrestigeCoefficients::Get());
}

void PrestigeUpgradesManager::CalculateCoofs(const std::vector<std::int32_t>& levels, PrestigeCoefficients& out) {
    auto value = [&levels](Kind kind) { return static_cast<float>(GetValue(kind, LevelOf(levels, kind))); };
    // A reduction of V percent leaves 1 - V/100 of the full amount; a bonus of V percent adds V/100.
    auto reduction = [&value](Kind kind) { return 1.0f - 0.01f * value(kind); };
    // At level 0 both forms give 1, which changes nothing. Cost reduction at level 10 is about
    // 9.52 percent and leaves 0.905; idle gold at level 5 is 100 percent and gives 2.
    auto bonus = [&value](Kind kind) { return 1.0f + value(kind) / 100.0f; };

    out.PriceCostReductionCoof = reduction(Kind::UpgradeCostReduction);
    out.SkillsCooldownReductionCoof = reduction(Kind::SkillsCooldownReduction);
    out.ActiveSkill1BonusTime = value(Kind::ActiveSkill1Duration);
    out.ActiveSkill2BonusTime = value(Kind::ActiveSkill2Duration);
    out.ActiveSkill3BonusTime = value(Kind::ActiveSkill3Duration);
    out.ActiveSkill4BonusTime = value(Kind::ActiveSkill4Duration);
    out.ActiveSkill5BonusTime = value(Kind::ActiveSkill5Duration);
    out.ActiveSkill6BonusTime = value(Kind::ActiveSkill6Duration);
    out.BossLifeReductionCoof = reduction(Kind::BossLifeReduction);
    out.BonusIdleGold = bonus(Kind::IdleGold);
    out.BonusIdleDPS = bonus(Kind::IdleDPS);
    out.BonusGold = bonus(Kind::Gold);
    // Kept as the bare share without the leading 1: level 4 is 60 percent and gives 0.6, level 0
    // gives 0.
    out.BonusCritDamage = value(Kind::CriticalDamage) / 100.0f;
    out.BonusTapDamage = bonus(Kind::TapDamage);
    out.StartingGoldAfterPrestige = value(Kind::StartingGoldAfterPrestige);
    // Taken as an integer, not through value: a float cannot hold every level above 16777216, and
    // the largest would round up out of the int32 range. DoPrestige adds its own 1.
    out.StartingLevelAfterPrestige = LevelOf(levels, Kind::StartingLevelAfterPrestige);
    // Computed in double like its field, without the narrowing in bonus; level 10 gives 1 + 30 /
    // 100 = 1.3.
    out.BonusPrestigePoints = 1 + GetValue(Kind::BonusPrestigePoints, LevelOf(levels, Kind::BonusPrestigePoints)) / 100;
}
