/*
 * Keeps the weapon table and applies the collection rules to a progress record. Fixed data is
 * looked up by id in the table through Find, while level, ownership and duplicates come from the
 * record through FindRecord. AddDrawn makes a weapon owned, Equip puts it in hand, LevelUpWithGems
 * raises its level and may close a gate, and UnlockWithDuplicates opens that gate again.
 * RecalculateWeapon turns the perks of the weapon in hand into factors.
 */
#include "weapons/WeaponsManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/BigNumberFormat.h"
#include "engine/text/Format.h"
#include "mining/DerivedFactors.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/WeaponFactors.h"

namespace {

using A = WeaponAffix;
using Perk = WeaponsManager::WeaponPerkData;

// The start value belongs to level 1, and each further level adds one step. A start of 9 and a
// step of 1.5 give 9 + 1.5 * 24 = 45 at level 25.
Perk Grows(A affix, float start, float step) {
    return Perk{affix, start, step, true};
}

// The zero step matters: GetPerkValue does not look at CanUpgrade, and still gets the same value
// at every level.
Perk Fixed(A affix, float value) {
    return Perk{affix, value, 0.0f, false};
}

// Both price lists are indexed by the number of the Quality, so their order must follow that enum.
constexpr std::array<std::int32_t, 5> UnitUpgradeStartPrices{75, 130, 190, 250, 350};
// Epic steps by 69, not 70: the price list players have always seen.
constexpr std::array<std::int32_t, 5> UnitUpgradeStepPrices{25, 35, 50, 69, 75};

// A damaged record may hold any level; the rules read it within the levels a weapon can have.
std::int32_t UsableLevel(std::int32_t level) {
    // Level 0 is read as 1 and level 99 as 25; the stored level is not changed.
    return std::clamp(level, 1, WeaponsManager::MaxLevel);
}

// The value at a level in single precision, as the factors take it.
float RawValue(const Perk& perk, std::int32_t level) {
    if (!perk.CanUpgrade) {
        return perk.ValueStart;
    }
    return perk.ValueStart + perk.ValueStep * static_cast<float>(UsableLevel(level) - 1);
}

// Perk values read with the device's decimal separator.
std::string General(float value) {
    return engine::FormatCulture(BigNumberFormat::DeviceCulture(), "{0:G7}", value);
}

} // namespace

bool WeaponsManager::WeaponData::HasPerk(WeaponAffix affix) const {
    return Perk(affix) != nullptr;
}

// Returns a pointer into Affixes, valid as long as the WeaponData itself, or nullptr when the
// weapon lacks the perk.
const WeaponsManager::WeaponPerkData* WeaponsManager::WeaponData::Perk(WeaponAffix affix) const {
    for (const WeaponPerkData& perk : Affixes) {
        if (perk.Affix == affix) {
            return &perk;
        }
    }
    return nullptr;
}

const std::vector<WeaponsManager::WeaponData>& WeaponsManager::Weapons() {
    using Q = Quality;
    // Built on the first call and constant afterwards, so pointers from Find and Perk stay valid.
    // The ids are compared with those in progress records, so changing one cuts existing records
    // off from their weapon.
    static const std::vector<WeaponData> weapons{
        {"Com_1", "Bone", Q::Common, {Grows(A::TapDamage, 9.0f, 1.5f)}},
        {"Com_2", "Iron Pickaxe", Q::Common, {Grows(A::DPS, 13.6f, 1.1f)}},
        {"Com_3", "Stone Hammer", Q::Common, {Grows(A::TapDamage, 8.4f, 0.9f), Grows(A::DPS, 5.6f, 0.6f)}},
        {"Good_1", "Silver Pickaxe", Q::Good, {Grows(A::TapDamage, 21.6f, 1.6f), Fixed(A::DPS, 15.0f)}},
        {"Good_2", "Gold Pickaxe", Q::Good, {Grows(A::TapDamage, 21.6f, 1.6f), Fixed(A::SkillsDuration, 25.0f)}},
        {"Good_3", "Emerald Pickaxe", Q::Good, {Grows(A::TapDamage, 21.6f, 1.6f), Fixed(A::MorePrestigePoints, 10.0f)}},
        {"Rare_1",
         "Diamond Pickaxe",
         Q::Rare,
         {Grows(A::TapDamage, 29.6f, 2.1f), Fixed(A::SkillsDuration, 30.0f), Fixed(A::ReduceBlockHP, 10.0f)}},
        {"Rare_2",
         "Ebony Axe",
         Q::Rare,
         {Grows(A::TapDamage, 29.6f, 2.1f), Fixed(A::DPS, 20.0f), Fixed(A::MorePrestigePoints, 15.0f)}},
        {"Rare_3",
         "Skull Crusher",
         Q::Rare,
         {Grows(A::TapDamage, 29.6f, 2.1f), Fixed(A::SuperCritChance, 15.0f), Fixed(A::AutoTap, 3.0f)}},
        {"Epic_1",
         "Netherite Pickaxe",
         Q::Epic,
         {Grows(A::TapDamage, 42.4f, 2.4f), Grows(A::SuperCritChance, 6.0f, 1.0f),
          Fixed(A::MorePrestigePoints, 20.0f)}},
        {"Epic_2",
         "Glass Pickaxe",
         Q::Epic,
         {Grows(A::TapDamage, 42.4f, 2.4f), Grows(A::DPS, 13.0f, 0.5f), Fixed(A::AutoTap, 5.0f)}},
        {"Epic_3",
         "Ornate Great Axe",
         Q::Epic,
         {Grows(A::TapDamage, 42.4f, 2.4f), Grows(A::ReduceBlockHP, 10.4f, 0.4f), Fixed(A::SkillsDuration, 40.0f)}},
        {"Leg_1",
         "Grandmaster Hammer",
         Q::Legendary,
         {Grows(A::TapDamage, 53.0f, 3.0f), Grows(A::SuperCritChance, 26.0f, 1.0f),
          Grows(A::MorePrestigePoints, 11.0f, 1.0f), Fixed(A::AutoTap, 5.0f)}},
        {"Leg_2",
         "Archdruid Axe",
         Q::Legendary,
         {Grows(A::TapDamage, 53.0f, 3.0f), Grows(A::ReduceBlockHP, 10.8f, 0.8f),
          Grows(A::MorePrestigePoints, 11.0f, 1.0f), Fixed(A::AutoTap, 5.0f)}},
    };
    return weapons;
}

const WeaponsManager::WeaponData* WeaponsManager::Find(std::string_view id) {
    for (const WeaponData& weapon : Weapons()) {
        if (weapon.ID == id) {
            return &weapon;
        }
    }
    return nullptr;
}

std::string WeaponsManager::GetWeaponName(std::string_view id) {
    const WeaponData* weapon = Find(id);
    return weapon ? weapon->Name : "[UNKNOWN_WEAPON_ID]";
}

Quality WeaponsManager::GetQuality(std::string_view id) {
    const WeaponData* weapon = Find(id);
    return weapon ? weapon->Tier : Quality::Common;
}

std::int32_t WeaponsManager::GetUnitUpgradePrice(Quality quality, std::int32_t level) {
    // The clamp keeps the index inside the five entries. Index 2 at level 3 costs 190 + 50 * 2 =
    // 290.
    const auto q = static_cast<std::size_t>(std::clamp(static_cast<int>(quality), 0, 4));
    return UnitUpgradeStartPrices[q] + UnitUpgradeStepPrices[q] * (UsableLevel(level) - 1);
}

std::int32_t WeaponsManager::GetDuplicatesPrice(std::int32_t level) {
    if (level == 5) {
        return 1;
    }
    if (level == 10) {
        return 2;
    }
    // Level 15 costs 3 and level 24 costs 12. The lower bound of 1 covers levels without a gate,
    // such as 7, where the subtraction goes negative.
    return std::max(1, level - 12);
}

bool WeaponsManager::LevelNeedsDuplicates(std::int32_t level) {
    // Level 25 has no gate because no level follows it.
    return level == 5 || level == 10 || (level >= 15 && level <= 24);
}

float WeaponsManager::GetPerkValue(const WeaponData& weapon, WeaponAffix affix, std::int32_t level) {
    const WeaponPerkData* perk = weapon.Perk(affix);
    if (!perk) {
        return -1.0f;
    }
    const float raw = perk->ValueStart + perk->ValueStep * static_cast<float>(UsableLevel(level) - 1);
    // Rounds away single-precision noise in double before narrowing again. RecalculateWeapon does
    // not use this value; its factors come from the unrounded RawValue.
    return static_cast<float>(std::nearbyint(static_cast<double>(raw) * 100.0) / 100.0);
}

float WeaponsManager::GetPerkBonus(const WeaponData& weapon, WeaponAffix affix) {
    const WeaponPerkData* perk = weapon.Perk(affix);
    return perk ? perk->ValueStep : -1.0f;
}

// Needs a perk the weapon carries, since the -1 markers would otherwise be printed as values.
// AutoTap is a count and has no percent sign, and ReduceBlockHP is written as a reduction.
std::string WeaponsManager::PerkRowText(const WeaponData& weapon, WeaponAffix affix, std::int32_t level) {
    const std::string v = General(GetPerkValue(weapon, affix, level));
    const std::string s = General(GetPerkBonus(weapon, affix));
    const bool last = level >= MaxLevel;
    switch (affix) {
    case WeaponAffix::AutoTap:
        return last ? "+" + v : "+" + v + " \t<color=green>+" + s + "</color>";
    case WeaponAffix::ReduceBlockHP:
        return last ? "-" + v + "%" : "-" + v + "% \t<color=green>+" + s + "%</color>";
    default:
        return last ? "+" + v + "%" : "+" + v + "% \t<color=green>+" + s + "%</color>";
    }
}

// The pointer leads into game.Weapons, so do not keep it across changes to that container.
ProgressWeapon* WeaponsManager::FindRecord(ProgressGame& game, std::string_view id) {
    for (ProgressWeapon& weapon : game.Weapons) {
        if (weapon.ID == id) {
            return &weapon;
        }
    }
    return nullptr;
}

const ProgressWeapon* WeaponsManager::FindRecord(const ProgressGame& game, std::string_view id) {
    for (const ProgressWeapon& weapon : game.Weapons) {
        if (weapon.ID == id) {
            return &weapon;
        }
    }
    return nullptr;
}

void WeaponsManager::RecalculateWeapon(const ProgressGame& game, WeaponFactors& factors) {
    // Resetting first means that an early return leaves neutral factors, and that perks of the
    // previous weapon do not linger.
    factors = WeaponFactors{};
    const WeaponData* weapon = Find(game.CurrentWeaponID);
    const ProgressWeapon* record = FindRecord(game, game.CurrentWeaponID);
    if (!weapon || !record) {
        return;
    }
    for (const WeaponPerkData& perk : weapon->Affixes) {
        const float v = RawValue(perk, record->Level());
        switch (perk.Affix) {
        case WeaponAffix::TapDamage:
            // Perk values are percentages: 9 becomes a factor of 1.09. ReduceBlockHP goes the
            // other way, so 10 becomes 0.9.
            factors.TapDamage = 1.0f + v / 100.0f;
            break;
        case WeaponAffix::DPS:
            factors.DPS = 1.0f + v / 100.0f;
            break;
        case WeaponAffix::ReduceBlockHP:
            factors.ReduceBlockHP = 1.0f - v / 100.0f;
            break;
        case WeaponAffix::AutoTap:
            // A count, not a percentage. It is rounded first because the cast alone would cut
            // 2.9999 down to 2.
            factors.AutoTap = static_cast<std::int32_t>(std::nearbyint(v));
            break;
        case WeaponAffix::SuperCritChance:
            // Kept in percentage points without division: 15 stays 15.
            factors.SuperCritChance = v;
            break;
        case WeaponAffix::MorePrestigePoints:
            factors.MorePrestigePoints = 1.0f + v / 100.0f;
            break;
        case WeaponAffix::SkillsDuration:
            factors.SkillsDuration = 1.0f + v / 100.0f;
            break;
        }
    }
}

void WeaponsManager::RecalculateWeapon() {
    RecalculateWeapon(Progress::game(), WeaponFactors::Get());
}

bool WeaponsManager::Equip(ProgressGame& game, std::string_view id) {
    const ProgressWeapon* record = FindRecord(game, id);
    // All checks come before the first write, so a refusal changes nothing. A record whose id is
    // not in the catalogue is refused too.
    if (!record || !record->IsBought || !Find(id)) {
        return false;
    }
    game.CurrentWeaponID = std::string(id);
    DerivedFactors::Rebuild(DerivedFactors::Input::Weapon);
    return true;
}

bool WeaponsManager::LevelUpWithGems(ProgressGame& game, std::string_view id) {
    ProgressWeapon* record = FindRecord(game, id);
    // A closed gate stops gem upgrades until UnlockWithDuplicates opens it.
    if (!record || !record->IsBought || record->NeedDuplicatesToUnlock || record->Level() >= MaxLevel) {
        return false;
    }
    // A damaged level below 1 is priced as level 1 and becomes 2.
    const std::int32_t level = UsableLevel(record->Level());
    const double price = GetUnitUpgradePrice(GetQuality(id), level);
    if (game.PremiumMoneyValue() < price) {
        return false;
    }
    // Levelling weapons is not counted as gems spent.
    game.SetPremiumMoneyValue(game.PremiumMoneyValue() - price);
    record->SetLevel(level + 1);
    // The gate belongs to the level just reached: going from 4 to 5 succeeds, but 6 stays closed
    // until the duplicates are paid.
    if (LevelNeedsDuplicates(level + 1)) {
        record->NeedDuplicatesToUnlock = true;
    }
    // Only the weapon in hand feeds the factors, so levelling another one needs no rebuild.
    if (game.CurrentWeaponID == id) {
        DerivedFactors::Rebuild(DerivedFactors::Input::Weapon);
    }
    return true;
}

bool WeaponsManager::UnlockWithDuplicates(ProgressGame& game, std::string_view id) {
    ProgressWeapon* record = FindRecord(game, id);
    if (!record || !record->NeedDuplicatesToUnlock || record->Level() >= MaxLevel) {
        return false;
    }
    // The price follows the level the weapon stands at. Opening the gate leaves that level alone,
    // so no factors need rebuilding.
    const std::int32_t price = GetDuplicatesPrice(record->Level());
    if (record->Duplicates < price) {
        return false;
    }
    record->Duplicates -= price;
    record->NeedDuplicatesToUnlock = false;
    return true;
}

bool WeaponsManager::AddDrawn(ProgressGame& game, std::string_view id) {
    ProgressWeapon* record = FindRecord(game, id);
    // No record is created here, so false can mean a first draw or an id without a record.
    if (!record) {
        return false;
    }
    // Read before IsBought is set below, or a first draw would count as a duplicate.
    const bool duplicate = record->IsBought;
    // Stops at the largest value, since one more would overflow the signed counter.
    if (duplicate && record->Duplicates < INT32_MAX) {
        ++record->Duplicates;
    }
    record->IsBought = true;
    return duplicate;
}
