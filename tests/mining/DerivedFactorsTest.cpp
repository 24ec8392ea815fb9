#include <gtest/gtest.h>

#include <cmath>

#include "MiningSceneFixture.h"
#include "mining/DerivedFactors.h"
#include "mining/Digger.h"
#include "mining/GameSettings.h"
#include "mining/SkillBonuses.h"
#include "mining/SkillsManager.h"
#include "prestige/PrestigeCoefficients.h"

namespace {

class DerivedFactorsTest : public MiningSceneFixture {
protected:
    // Hero 2 at level 50 with slots 1 to `bought` bought: ×2, ×2, then +20 % DPS of all heroes.
    void SecondHeroAtFifty(int bought) {
        Record().Upgrades[2] = 50;
        Record().HeroSkillsBought[1] = bought;
    }
    double FigureDPS() { return TheGame().Diggers[0]->DPS; }
};

TEST_F(DerivedFactorsTest, HeroesKeepTheirSkillBonusesFromTheFirstFrame) {
    SecondHeroAtFifty(3);
    LoadLevel();
    RunSeconds(0.6);
    EXPECT_EQ(SkillBonuses::Get().GlobalDPSBonus, 1.2);
    EXPECT_EQ(TextOf("HUD/TextTotalDPS"), "DPS: 4.80K");
    // Nothing is left to catch up: setting the figures up again changes no damage.
    const double dps = FigureDPS();
    TheGame().SetupDiggers();
    EXPECT_EQ(FigureDPS(), dps);
}

TEST_F(DerivedFactorsTest, LearnAllGivesTheFiguresTheNewBonusesAtOnce) {
    SecondHeroAtFifty(2);
    LoadLevel();
    const double before = FigureDPS();
    Record().SetMoneyValue(5000); // exactly hero 2's third slot
    ASSERT_EQ(SkillsManager::TryToLearnAllSkills(), 1);
    EXPECT_EQ(Record().HeroSkillsBought[1], 3);
    EXPECT_EQ(FigureDPS(), before * 1.2);
    const double after = FigureDPS();
    TheGame().SetupDiggers();
    EXPECT_EQ(FigureDPS(), after);
}

TEST_F(DerivedFactorsTest, ANewGameTapsForSixAndCritsForTwelve) {
    LoadLevel();
    StopAutoTaps();
    EXPECT_EQ(PrestigeCoefficients::Get().BonusCritDamage, 0.0f);
    EXPECT_EQ(PrestigeCoefficients::Get().StartingGoldAfterPrestige, 0.0f);
    EXPECT_EQ(PrestigeCoefficients::Get().StartingLevelAfterPrestige, 0);
    EXPECT_EQ(TheGame().TAP_DAMAGE(), 6);
    bool sawCrit = false;
    for (int i = 0; i < 200 && !sawCrit; ++i) {
        Taps.clear();
        TheGame().Tap(false);
        ASSERT_EQ(Taps.size(), 1u);
        if (Taps[0].Critical) {
            sawCrit = true;
            // A super crit (1 in 100) would add 29 to the multiplier; the seeded stream gives a plain one first.
            EXPECT_EQ(Taps[0].Damage, 12);
        } else {
            EXPECT_EQ(Taps[0].Damage, 6);
        }
    }
    EXPECT_TRUE(sawCrit);
}

TEST_F(DerivedFactorsTest, ArchaeologistLevelsCountFromTheSceneStart) {
    Record().UpgradesPrestige[12] = 2; // +30 % critical tap damage
    Record().UpgradesPrestige[13] = 1; // +20 % tap damage
    Record().UpgradesPrestige[8] = 10; // boss blocks lose 9.52 % of their hit points
    Record().SetLevelValue(25);
    LoadLevel();
    EXPECT_EQ(PrestigeCoefficients::Get().BonusCritDamage, 0.3f);
    EXPECT_EQ(TheGame().TAP_DAMAGE(), 6 * static_cast<double>(1.2f));
    // The boss block on top took its hit points after the coefficients were built.
    EXPECT_EQ(Active().MaxHP, TheGame().CurrentBlockMaxHp());
    EXPECT_LT(Active().MaxHP, GameSettings::GetBlockMaxHp(TheGame().Inputs(), PrestigeCoefficients{}, WeaponFactors{}));
}

TEST_F(DerivedFactorsTest, RebuildingOneInputLeavesTheOthersAlone) {
    LoadLevel();
    Record().UpgradesPrestige[13] = 5;
    Record().HeroSkillsBought[1] = 3;
    DerivedFactors::Rebuild(DerivedFactors::Input::Archaeologists);
    EXPECT_EQ(PrestigeCoefficients::Get().BonusTapDamage, 2.0f);
    EXPECT_EQ(SkillBonuses::Get().GlobalDPSBonus, 1.0);
    DerivedFactors::Rebuild(DerivedFactors::Input::HeroSkills);
    EXPECT_EQ(SkillBonuses::Get().GlobalDPSBonus, 1.2);
}

} // namespace
