/*
 * Checks the weapon catalogue and the rules for owning, equipping and levelling weapons. Catalogue
 * entries describe the weapons, the records in ProgressGame hold what the player has, and
 * WeaponFactors holds the bonuses worked out from the equipped weapon and its level. Levelling
 * alternates between two steps: gems raise the level, and at certain levels a gate then asks for
 * duplicates before gems work again. Equipping a weapon, or levelling the equipped one, rebuilds
 * the factors. The perk texts are checked against the same values.
 */
#include <gtest/gtest.h>

#include <string>

#include "progress/Progress.h"
#include "support/GameWorldFixture.h"
#include "weapons/WeaponFactors.h"
#include "weapons/WeaponsManager.h"

namespace {

using A = WeaponAffix;
using WM = WeaponsManager;

class WeaponsManagerTest : public GameWorldFixture {
protected:
    ProgressGame& Game() { return Progress::game(); }
    ProgressWeapon& Record(const std::string& id) { return *WM::FindRecord(Game(), id); }
    // Writes the record directly: no gems are taken, the duplicate gate is not touched and the
    // factors are not rebuilt. Tests set NeedDuplicatesToUnlock themselves and call Equip when
    // they need fresh factors.
    void Own(const std::string& id, int level = 1) {
        Record(id).IsBought = true;
        Record(id).SetLevel(level);
    }
    const WeaponFactors& Factors() { return WeaponFactors::Get(); }
};

TEST_F(WeaponsManagerTest, CatalogueKeepsItsOrderNamesAndQualities) {
    const auto& weapons = WM::Weapons();
    ASSERT_EQ(weapons.size(), 14u);
    EXPECT_EQ(weapons.front().ID, "Com_1");
    EXPECT_EQ(weapons.back().ID, "Leg_2");
    EXPECT_EQ(WM::GetWeaponName("Rare_3"), "Skull Crusher");
    // Unknown ids do not fail: the name becomes a visible placeholder and the quality falls back
    // to Common.
    EXPECT_EQ(WM::GetWeaponName("Nope"), "[UNKNOWN_WEAPON_ID]");
    EXPECT_EQ(WM::GetQuality("Epic_2"), Quality::Epic);
    EXPECT_EQ(WM::GetQuality("Nope"), Quality::Common);
    // A new record holds one weapon record per catalogue weapon in the same order.
    ASSERT_EQ(Game().Weapons.size(), 14u);
    // Both lists are walked with one index, so the size checks above must stop the test before an
    // uneven pair is read.
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        EXPECT_EQ(Game().Weapons[i].ID, weapons[i].ID);
    }
}

TEST_F(WeaponsManagerTest, NothingEquippedOrAnUnknownWeaponGivesNeutralFactors) {
    for (const char* id : {"", "Sword_9"}) {
        Game().CurrentWeaponID = id;
        WeaponFactors& f = WeaponFactors::Get();
        f.TapDamage = 7.0f; // a stale value must not survive the rebuild
        WM::RecalculateWeapon();
        EXPECT_EQ(f.TapDamage, 1.0f) << id;
        EXPECT_EQ(f.DPS, 1.0f);
        EXPECT_EQ(f.ReduceBlockHP, 1.0f);
        EXPECT_EQ(f.MorePrestigePoints, 1.0f);
        EXPECT_EQ(f.SkillsDuration, 1.0f);
        // The multiplying factors rest at 1, but automatic taps and the super critical chance are
        // added amounts and rest at 0.
        EXPECT_EQ(f.AutoTap, 0);
        EXPECT_EQ(f.SuperCritChance, 0.0f);
    }
}

TEST_F(WeaponsManagerTest, FactorsFollowTheEquippedWeaponAndItsLevel) {
    struct Case {
        const char* Id;
        int Level;
        float Tap, Dps, Reduce, Prestige, Skills, SuperCrit;
        int AutoTap;
    };
    // Perks grow by a fixed step per level. Com_1 starts at 9% tap damage and adds 1.5% a level,
    // so level 900, read as 25, gives 9 + 24 * 1.5 = 45%, or 1.45. ReduceBlockHP goes down
    // instead: 18.8% for Leg_2 at level 11 gives 0.812.
    const Case cases[] = {
        {"Leg_2", 11, 1.83f, 1.0f, 0.812f, 1.21f, 1.0f, 0.0f, 5},
        {"Com_2", 1, 1.0f, 1.136f, 1.0f, 1.0f, 1.0f, 0.0f, 0},
        // Fixed perks stay put whatever the level.
        {"Rare_1", 20, 1.695f, 1.0f, 0.9f, 1.0f, 1.3f, 0.0f, 0},
        {"Epic_1", 5, 1.52f, 1.0f, 1.0f, 1.2f, 1.0f, 10.0f, 0},
        // A damaged level is read within 1..25.
        {"Com_1", 900, 1.45f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        Own(c.Id, c.Level);
        // Equip alone has to refresh the factors. As the weapons follow one another, each pass
        // also shows that nothing of the previous weapon remains, such as the five automatic taps
        // of Leg_2.
        ASSERT_TRUE(WM::Equip(Game(), c.Id));
        const WeaponFactors& f = Factors();
        EXPECT_FLOAT_EQ(f.TapDamage, c.Tap) << c.Id;
        EXPECT_FLOAT_EQ(f.DPS, c.Dps) << c.Id;
        EXPECT_FLOAT_EQ(f.ReduceBlockHP, c.Reduce) << c.Id;
        EXPECT_FLOAT_EQ(f.MorePrestigePoints, c.Prestige) << c.Id;
        EXPECT_FLOAT_EQ(f.SkillsDuration, c.Skills) << c.Id;
        EXPECT_FLOAT_EQ(f.SuperCritChance, c.SuperCrit) << c.Id;
        EXPECT_EQ(f.AutoTap, c.AutoTap) << c.Id;
    }
}

TEST_F(WeaponsManagerTest, OnlyAnOwnedWeaponCanBeEquipped) {
    // Leg_1 is in the catalogue but not owned, while the other id does not exist at all. Both are
    // refused in the same way and the equipped id stays as it was.
    EXPECT_FALSE(WM::Equip(Game(), "Leg_1"));
    EXPECT_EQ(Game().CurrentWeaponID, "");
    EXPECT_FALSE(WM::Equip(Game(), "Unknown"));
}

TEST_F(WeaponsManagerTest, PricesAndDuplicateGates) {
    // The level given is the one being left: a Rare weapon pays 340 to go from 4 to 5. The price
    // is a base plus a step for each level above the first, as in 350 + 75 * 23 = 2075 for the
    // Legendary one.
    EXPECT_EQ(WM::GetUnitUpgradePrice(Quality::Rare, 4), 340);
    EXPECT_EQ(WM::GetUnitUpgradePrice(Quality::Common, 1), 75);
    EXPECT_EQ(WM::GetUnitUpgradePrice(Quality::Epic, 2), 319);
    EXPECT_EQ(WM::GetUnitUpgradePrice(Quality::Legendary, 24), 350 + 75 * 23);
    // Levels 5 and 10 cost one and two duplicates. The listed prices from 15 on equal the level
    // less 12, so 20 costs 8 and 24 costs 12.
    const std::pair<int, int> duplicates[] = {{5, 1}, {10, 2}, {15, 3}, {20, 8}, {24, 12}};
    for (auto [level, price] : duplicates) {
        EXPECT_EQ(WM::GetDuplicatesPrice(level), price) << level;
    }
    for (int level = 1; level <= 25; ++level) {
        // Level 25 is not gated because no level follows it.
        const bool gated = level == 5 || level == 10 || (level >= 15 && level <= 24);
        EXPECT_EQ(WM::LevelNeedsDuplicates(level), gated) << level;
    }
}

TEST_F(WeaponsManagerTest, RareAtLevelFourLevelsUpThenWaitsForADuplicate) {
    Own("Rare_2", 4);
    // One gem short of the price, so neither the level nor the gate may change.
    Game().SetPremiumMoneyValue(339);
    EXPECT_FALSE(WM::LevelUpWithGems(Game(), "Rare_2"));
    EXPECT_EQ(Record("Rare_2").Level(), 4);
    Game().SetPremiumMoneyValue(340);
    ASSERT_TRUE(WM::LevelUpWithGems(Game(), "Rare_2"));
    EXPECT_EQ(Game().PremiumMoneyValue(), 0);
    // Gems paid for weapon levels are not added to the spent total, although those paid for skins
    // are.
    EXPECT_EQ(Game().PremiumMoneySpent, 0);
    EXPECT_EQ(Record("Rare_2").Level(), 5);
    // The gate closes on arriving at level 5, not on trying to leave it.
    EXPECT_TRUE(Record("Rare_2").NeedDuplicatesToUnlock);
    // Gated: gems alone do nothing now.
    Game().SetPremiumMoneyValue(10000);
    EXPECT_FALSE(WM::LevelUpWithGems(Game(), "Rare_2"));
    EXPECT_FALSE(WM::UnlockWithDuplicates(Game(), "Rare_2"));
    Record("Rare_2").Duplicates = 1;
    ASSERT_TRUE(WM::UnlockWithDuplicates(Game(), "Rare_2"));
    EXPECT_EQ(Record("Rare_2").Duplicates, 0);
    EXPECT_FALSE(Record("Rare_2").NeedDuplicatesToUnlock);
    // Unlocking uses up the duplicate and opens the gate but does not raise the level; that still
    // takes gems.
    EXPECT_EQ(Record("Rare_2").Level(), 5);
    EXPECT_TRUE(WM::LevelUpWithGems(Game(), "Rare_2"));
    EXPECT_EQ(Record("Rare_2").Level(), 6);
}

TEST_F(WeaponsManagerTest, TheLastLevelsCostEightDuplicatesAtTwentyAndEndWithoutAGate) {
    Own("Epic_3", 20);
    // Own sets only the level, so the gate that a real level-up to 20 would close is closed by
    // hand.
    Record("Epic_3").NeedDuplicatesToUnlock = true;
    Record("Epic_3").Duplicates = 7;
    EXPECT_FALSE(WM::UnlockWithDuplicates(Game(), "Epic_3"));
    Record("Epic_3").Duplicates = 8;
    EXPECT_TRUE(WM::UnlockWithDuplicates(Game(), "Epic_3"));
    Own("Epic_3", 24);
    Record("Epic_3").NeedDuplicatesToUnlock = false;
    // A balance well above any price here, so the refusal at level 25 comes from the level and not
    // from the gems.
    Game().SetPremiumMoneyValue(1e6);
    ASSERT_TRUE(WM::LevelUpWithGems(Game(), "Epic_3"));
    EXPECT_EQ(Record("Epic_3").Level(), 25);
    EXPECT_FALSE(Record("Epic_3").NeedDuplicatesToUnlock);
    EXPECT_FALSE(WM::LevelUpWithGems(Game(), "Epic_3"));
    EXPECT_EQ(Record("Epic_3").Level(), 25);
}

TEST_F(WeaponsManagerTest, LevellingTheEquippedWeaponRebuildsItsFactors) {
    Own("Com_1", 1);
    WM::Equip(Game(), "Com_1");
    EXPECT_FLOAT_EQ(Factors().TapDamage, 1.09f);
    Game().SetPremiumMoneyValue(75);
    ASSERT_TRUE(WM::LevelUpWithGems(Game(), "Com_1"));
    // 9% at level 1 plus one step of 1.5% makes 10.5%. No Equip or RecalculateWeapon call comes
    // between, so the level-up did the rebuild.
    EXPECT_FLOAT_EQ(Factors().TapDamage, 1.105f);
    // Levelling another weapon leaves the equipped one's factors alone.
    Own("Com_3", 1);
    Game().SetPremiumMoneyValue(75);
    ASSERT_TRUE(WM::LevelUpWithGems(Game(), "Com_3"));
    EXPECT_FLOAT_EQ(Factors().TapDamage, 1.105f);
    // Not owned: nothing.
    Game().SetPremiumMoneyValue(1000);
    EXPECT_FALSE(WM::LevelUpWithGems(Game(), "Leg_1"));
}

TEST_F(WeaponsManagerTest, PerkValuesAndRows) {
    const auto& com1 = *WM::Find("Com_1");
    // Level 3 is two steps above the first: 9 + 2 * 1.5 = 12.
    EXPECT_FLOAT_EQ(WM::GetPerkValue(com1, A::TapDamage, 3), 12.0f);
    EXPECT_FLOAT_EQ(WM::GetPerkBonus(com1, A::TapDamage), 1.5f);
    // A perk the weapon lacks is reported as -1 by both calls, so check HasPerk before calculating
    // with the result.
    EXPECT_EQ(WM::GetPerkValue(com1, A::DPS, 3), -1.0f);
    EXPECT_EQ(WM::GetPerkBonus(com1, A::DPS), -1.0f);
    EXPECT_TRUE(com1.HasPerk(A::TapDamage));
    EXPECT_FALSE(com1.HasPerk(A::AutoTap));
    struct Row {
        const char* Id;
        A Affix;
        int Level;
        const char* Text;
    };
    // A row holds the value at this level, then in green what the next level adds. At level 25 the
    // green part is dropped, but a fixed perk below that level still shows +0. Com_2 at level 4
    // reads 13.6 + 3 * 1.1 = 16.9%.
    const Row rows[] = {
        {"Com_1", A::TapDamage, 3, "+12% \t<color=green>+1.5%</color>"},
        {"Com_1", A::TapDamage, 25, "+45%"},
        {"Leg_2", A::ReduceBlockHP, 11, "-18.8% \t<color=green>+0.8%</color>"},
        {"Leg_2", A::ReduceBlockHP, 25, "-30%"},
        {"Leg_2", A::AutoTap, 2, "+5 \t<color=green>+0</color>"},
        {"Leg_2", A::AutoTap, 25, "+5"},
        {"Com_2", A::DPS, 4, "+16.9% \t<color=green>+1.1%</color>"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(WM::PerkRowText(*WM::Find(r.Id), r.Affix, r.Level), r.Text) << r.Id << " " << r.Level;
    }
}

TEST_F(WeaponsManagerTest, PerkRowsUseTheDevicesDecimalSeparator) {
    // German writes a decimal comma. Both numbers in the row must follow the culture, while the
    // rest of the text stays the same.
    GetPlatform().SetCultureName("de-DE");
    EXPECT_EQ(WM::PerkRowText(*WM::Find("Com_2"), A::DPS, 4), "+16,9% \t<color=green>+1,1%</color>");
}

TEST_F(WeaponsManagerTest, DrawsOwnFirstThenCountDuplicates) {
    // The result tells whether the draw was a duplicate, so the first copy returns false even
    // though it was added.
    EXPECT_FALSE(WM::AddDrawn(Game(), "Good_1"));
    EXPECT_TRUE(Record("Good_1").IsBought);
    EXPECT_EQ(Record("Good_1").Duplicates, 0);
    EXPECT_TRUE(WM::AddDrawn(Game(), "Good_1"));
    EXPECT_EQ(Record("Good_1").Duplicates, 1);
    // A record without the weapon (a damaged save) is left as it is.
    EXPECT_FALSE(WM::AddDrawn(Game(), "Sword_9"));
}

} // namespace
