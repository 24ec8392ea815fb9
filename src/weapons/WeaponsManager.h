#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "weapons/Quality.h"
#include "weapons/WeaponAffix.h"

struct ProgressGame;
struct ProgressWeapon;
struct WeaponFactors;

// The weapon catalogue and the rules of the collection over the progress record: perk values, level-up prices,
// the duplicate gates and the factors of the equipped weapon. Panels, the portal and rewards all call these on the
// World's record; a change of the weapon in hand asks the one rebuild of the derived factors for new ones.
class WeaponsManager {
public:
    static constexpr std::int32_t MaxLevel = 25;

    struct WeaponPerkData {
        WeaponAffix Affix = WeaponAffix::TapDamage;
        float ValueStart = 0.0f;
        // 0 for perks that do not grow with the level.
        float ValueStep = 0.0f;
        bool CanUpgrade = false;
    };

    struct WeaponData {
        std::string ID;
        std::string Name;
        Quality Tier = Quality::Common;
        std::vector<WeaponPerkData> Affixes;

        bool HasPerk(WeaponAffix affix) const;
        const WeaponPerkData* Perk(WeaponAffix affix) const;
    };

    // The catalogue in its fixed order: the order rewards use to address weapons by position.
    static const std::vector<WeaponData>& Weapons();
    static const WeaponData* Find(std::string_view id);
    // "[UNKNOWN_WEAPON_ID]" for an id outside the catalogue.
    static std::string GetWeaponName(std::string_view id);
    // Common for an id outside the catalogue.
    static Quality GetQuality(std::string_view id);

    // Gem price of one level-up from `level`.
    static std::int32_t GetUnitUpgradePrice(Quality quality, std::int32_t level);
    // Duplicates that clear the gate reached at `level`: 1 at 5, 2 at 10, level - 12 from 15 on.
    static std::int32_t GetDuplicatesPrice(std::int32_t level);
    // Whether reaching `level` closes the next level behind duplicates.
    static bool LevelNeedsDuplicates(std::int32_t level);
    // The perk's value at the level, rounded to two decimals; -1 when the weapon lacks the perk.
    static float GetPerkValue(const WeaponData& weapon, WeaponAffix affix, std::int32_t level);
    // The perk's growth per level; -1 when the weapon lacks the perk.
    static float GetPerkBonus(const WeaponData& weapon, WeaponAffix affix);
    // One row of the perk view: "+12% \t<color=green>+1.5%</color>", without the growth at the last level.
    static std::string PerkRowText(const WeaponData& weapon, WeaponAffix affix, std::int32_t level);

    // The record of a weapon, or nullptr.
    static ProgressWeapon* FindRecord(ProgressGame& game, std::string_view id);
    static const ProgressWeapon* FindRecord(const ProgressGame& game, std::string_view id);

    // Rebuilds the factors from the equipped weapon of the record; neutral without one.
    static void RecalculateWeapon(const ProgressGame& game, WeaponFactors& factors);
    // The same over the current World's record and factors.
    static void RecalculateWeapon();

    // Equips an owned weapon and rebuilds the factors; false (nothing changes) when it is not owned.
    static bool Equip(ProgressGame& game, std::string_view id);
    // Spends gems for one level; false when the weapon is not owned, gated, at the last level or too dear.
    static bool LevelUpWithGems(ProgressGame& game, std::string_view id);
    // Spends duplicates to clear the gate; false when there is no gate or too few duplicates.
    static bool UnlockWithDuplicates(ProgressGame& game, std::string_view id);
    // A draw of the weapon: the first makes it owned, every later one adds a duplicate. True for a duplicate.
    static bool AddDrawn(ProgressGame& game, std::string_view id);
};
