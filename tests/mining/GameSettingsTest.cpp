/*
 * Pins the mining formulas of GameSettings: hit points, gold, prestige points and idle earnings by
 * level. Most tests pass the level and the coefficient structs in directly and need no World; the
 * last two use the short forms, which take coefficients from the current World and level or top
 * score from the progress record. The results build on each other: monster health feeds block hit
 * points, and monster gold feeds block gold, which feeds idle earnings. Many expected values carry
 * traces of single-precision factors, so changing a float to a double in a formula breaks them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "mining/GameSettings.h"
#include "mining/SkillBonuses.h"
#include "mining/SkinFactors.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"
#include "weapons/WeaponFactors.h"

namespace {

// N is whatever the tested formula takes, a monster number or a level, depending on the test.
struct LevelValue {
    int N;
    double Expected;
};

TEST(GameSettingsTest, MonsterHealthFollowsItsThreeCurves) {
    // Exact values; 500 is the last of the second curve and 501 the first of the third.
    const LevelValue cases[] = {
        {1, 10},
        {2, 26},
        {3, 45},
        {140, 2858288392687591578597851136.0},
        {141, 3.2727402096272925e27},
        {500, 4.227476956606746e48},
        {501, 4.844688592271284e48},
        {1000, 1.6534461859924501e78},
        {1500, 1.0002280171833297e108},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(GameSettings::GetMonsterHealth(c.N), c.Expected) << "n = " << c.N;
    }
    EXPECT_NEAR(GameSettings::GetMonsterHealth(500), 4.2274769566067e48, 5e34);
    EXPECT_DOUBLE_EQ(GameSettings::MonsterHpAt140(), GameSettings::GetMonsterHealth(140));
    // This constant is not what the curve gives for 500: it ends in 706e48 where
    // GetMonsterHealth(500) ends in 746e48. The exact comparison keeps the two from being merged,
    // while the value for 140 above does match its curve.
    EXPECT_EQ(GameSettings::MonsterHpAt500(), 4.227476956606706e48);
}

TEST(GameSettingsTest, MonsterHealthGrowthStepsUpEveryFiveHundred) {
    // 501 to 999 grow by 1.146 a step, 1000 to 1499 by 1.147 from 1.146^500 above the base, and so on.
    auto bare = [](int n) { return GameSettings::GetMonsterHealth(n) - (10.0 * n - 10.0); };
    EXPECT_NEAR(bare(700) / bare(699), 1.146, 1e-12);
    // The step into 1000 still grows by the old 1.146; the new factor counts from the step after
    // it. The same holds for 1500 below.
    EXPECT_NEAR(bare(1000) / bare(999), 1.146, 1e-12);
    EXPECT_NEAR(bare(1200) / bare(1199), 1.147, 1e-12);
    EXPECT_NEAR(bare(1500) / bare(1499), 1.147, 1e-12);
    EXPECT_NEAR(bare(1700) / bare(1699), 1.148, 1e-12);
    // Covers the joins between the curves too, at 140 and 500, where a wrong starting value would
    // show as a drop.
    for (int n = 1; n < 3000; ++n) {
        ASSERT_LT(GameSettings::GetMonsterHealth(n), GameSettings::GetMonsterHealth(n + 1)) << "n = " << n;
    }
}

// Five levels make one step of monster health, and levels between are interpolated. Level 1 has 10
// and level 6 has 26, so level 2 has 10 + 16 × 0.2f = 13.200000047683716; a double 0.2 would give
// 13.2. Level 25 would have about 131.6 and gets 1316 as a boss, so level 26 falls back to 140.
TEST(GameSettingsTest, BlockHpInterpolatesInSinglePrecisionAndBossesHaveTenTimes) {
    const LevelValue cases[] = {
        {1, 10},
        {2, 13.200000047683716},
        {6, 26},
        {24, 123.20000100135803},
        {25, 1316.0000050067902},
        {26, 140},
        {125, 5327526.024246812},
        {2500, 4.721246272496112e49},
        {10000, 1.0470098042847492e139},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(GameSettings::GetBlockHp(c.N), c.Expected) << "level " << c.N;
    }
    EXPECT_EQ(GameSettings::GetBlockHp(2), 13.200000047683716);
}

TEST(GameSettingsTest, BossLevelsAreTheMultiplesOfTwentyFive) {
    for (int level = 1; level <= 500; ++level) {
        EXPECT_EQ(GameSettings::IsBossLevel(level), level % 25 == 0) << "level " << level;
    }
}

TEST(GameSettingsTest, MonsterGoldTakesHealthFromTheCurrentLevel) {
    struct Case {
        int N;
        int Level;
        double Expected;
    };
    const Case cases[] = {
        {1, 1, 2},
        {2, 2, 2},
        {3, 3, 4},
        {25, 25, 194},
        {26, 26, 22},
        {100, 100, 276916},
        // n only sets the late-game factor, capped at 3.
        {1, 25, 194},
        {200, 26, 62},
        {5000, 26, 62},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameSettings::GetMonsterGold(c.N, c.Level), c.Expected) << "n = " << c.N << ", level " << c.Level;
    }
    // A curve separate from GetMonsterHealth. From 140 to 141 it multiplies the previous value by
    // 1.15 and rounds up.
    EXPECT_EQ(GameSettings::GetMonsterHP_Old(1), 10);
    EXPECT_EQ(GameSettings::GetMonsterHP_Old(6), 155);
    EXPECT_DOUBLE_EQ(GameSettings::GetMonsterHP_Old(141), std::ceil(1.15 * GameSettings::GetMonsterHP_Old(140)));
}

// The fall from 4 at level 99 to 3 at level 100 is expected, so the points do not grow steadily
// with the level and callers must not assume it.
TEST(GameSettingsTest, PrestigePointsDropWhereTheSecondFormulaTakesOver) {
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(GameSettings::GetPrestigePointsForLevel(n), 1) << "n = " << n;
    }
    const LevelValue cases[] = {{23, 2}, {99, 4}, {100, 3}, {105, 5}, {125, 10}, {250, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameSettings::GetPrestigePointsForLevel(c.N), c.Expected) << "n = " << c.N;
    }
}

TEST(GameSettingsTest, CurrentLevelPrestigeGainOnlyOnBossLevels) {
    for (int level = 1; level <= 200; ++level) {
        if (level % 25 != 0) {
            // -1 marks a level that gives no prestige, and a bonus of 5 must not scale it to -5.
            ASSERT_EQ(GameSettings::CurrentLevelPrestigeGain(level, 5.0), -1) << "level " << level;
        }
    }
    EXPECT_EQ(GameSettings::CurrentLevelPrestigeGain(25, 1.0), 1);
    EXPECT_EQ(GameSettings::CurrentLevelPrestigeGain(100, 1.5), 2);
    EXPECT_EQ(GameSettings::CurrentLevelPrestigeGain(500, 1.09), 4);
}

// There is a fixed 7, which the bonus does not touch, plus the points of each multiple of 25
// strictly below the top score. Scores 25 and 50 therefore do not count their own level yet: 25
// gives 7, 26 gives 7 + 2 = 9, and 51 gives 11. With a bonus of 1.5, score 26 gives 7 + 2 × 1.5 =
// 10.
TEST(GameSettingsTest, QuickEvacuationSumsEveryTwentyFiveLevelsOfTheTopScore) {
    struct Case {
        int TopScore;
        double Bonus;
        double Expected;
    };
    const Case cases[] = {
        {1, 1, 7},  {0, 3, 7},   {25, 2, 7},         {26, 1, 9},      {26, 1.5, 10},
        {50, 1, 9}, {51, 1, 11}, {1000, 1.09, 9166}, {INT_MIN, 1, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameSettings::GetQuickEvacuationPP(c.TopScore, c.Bonus), c.Expected)
            << "top score " << c.TopScore << ", bonus " << c.Bonus;
    }
}

TEST(GameSettingsTest, ActiveBlockHitPoints) {
    PrestigeCoefficients prestige;
    prestige.BossLifeReductionCoof = 0.9f;
    WeaponFactors weapons;
    weapons.ReduceBlockHP = 0.812f;

    MiningInputs boss;
    boss.Level = 25;
    boss.ActiveMinusBlockHP = true;
    // The maximum is half of GetBlockHp before the reductions. Here that is 1316 × 0.5, then × 0.9
    // for the boss, × 0.812 for the weapon and × 0.5 for the running skill, about 240.43.
    EXPECT_DOUBLE_EQ(GameSettings::GetBlockMaxHp(boss, prestige, weapons), 240.4331876270534);

    // The boss reduction leaves ordinary blocks alone.
    MiningInputs plain;
    plain.Level = 6;
    EXPECT_DOUBLE_EQ(GameSettings::GetBlockMaxHp(plain, prestige, weapons), 10.55599969625473);
    // With neutral coefficients only the half remains: 26 hit points at level 6 become 13.
    EXPECT_EQ(GameSettings::GetBlockMaxHp(plain, PrestigeCoefficients{}, WeaponFactors{}), 13);
}

TEST(GameSettingsTest, DestroyedBlockGold) {
    SkillBonuses skills;
    skills.GlobalGoldBonus = 1.25;
    PrestigeCoefficients prestige;
    prestige.BonusGold = 1.05f;

    MiningInputs in;
    in.Level = 25;
    in.ActiveBonusGold = true;
    in.GoldBooster = true;
    // A block pays twice its monster gold, 194 × 2 = 388. The bonuses 1.25 and 1.05f, the running
    // skill's 2.5 and the booster's 2 multiply that to just under 2546.25; the shortfall comes
    // from 1.05f lying slightly below 1.05.
    EXPECT_DOUBLE_EQ(GameSettings::GetBlockGold(in, skills, prestige), 2546.249884366989);

    MiningInputs plain;
    plain.Level = 26;
    EXPECT_EQ(GameSettings::GetBlockGold(plain, SkillBonuses{}, PrestigeCoefficients{}), 44);
    // Only the lasting bonuses are in this factor; the running skill and the booster are left to
    // GetBlockGold.
    EXPECT_DOUBLE_EQ(GameSettings::GetMoneyBonus(skills, prestige), 1.25 * static_cast<double>(1.05f));
}

TEST(GameSettingsTest, BossPrestigePointsUseTheSinglePrecisionBooster) {
    PrestigeCoefficients prestige;
    WeaponFactors weapons;
    MiningInputs in;
    in.Level = 525;
    // 5 × 1.5 = 7.5, rounded up.
    EXPECT_EQ(GameSettings::GetBossPrestigePoints(in, prestige, weapons), 8);
    // 5 × 1.5 × 1.2f is just above 9, so the ceiling is 10.
    in.PrestigeBooster = true;
    EXPECT_EQ(GameSettings::GetBossPrestigePoints(in, prestige, weapons), 10);

    in.Level = 25;
    weapons.MorePrestigePoints = 1.21f;
    // The booster switched on above is still set, so this result includes both it and the weapon
    // factor.
    EXPECT_EQ(GameSettings::GetBossPrestigePoints(in, prestige, weapons), 3);
}

TEST(GameSettingsTest, IdleGold) {
    SkillBonuses skills;
    PrestigeCoefficients prestige;

    MiningInputs in;
    in.Level = 26;
    in.DPS = 100;
    // Matches a block of 140 hit points that takes 140 / 100 + 0.5 = 1.9 s and pays 44: 300 / 1.9
    // × 44 is about 6947.37.
    EXPECT_DOUBLE_EQ(GameSettings::GetOfflineEarnings(300, in, skills, prestige), 6947.368421052632);
    EXPECT_EQ(GameSettings::GetTimeLapse(300, in, skills, prestige),
              GameSettings::GetOfflineEarnings(300, in, skills, prestige));

    // A boss level pays a tenth; auto-tap packs dig with five taps each.
    MiningInputs boss;
    boss.Level = 25;
    boss.AutoTapsBought = 2;
    boss.TapDamage = 10;
    boss.DPS = 100;
    boss.GoldBooster = true;
    skills.GlobalGoldBonus = 1.25;
    prestige.BonusGold = 1.05f;
    // The packs add 2 × 5 × 10 = 100 to the DPS of 100. A block would pay 194 × 2 × 1.25 × 1.05f ×
    // 2, about 1018.5, of which a tenth, 101.85, counts here.
    EXPECT_DOUBLE_EQ(GameSettings::GetOfflineEarnings(300, boss, skills, prestige), 30863.634962024113);

    // Deeper down the zone, not the level, sets the late-game gold factor.
    MiningInputs deep;
    deep.Level = 403;
    deep.DPS = 1e20;
    EXPECT_DOUBLE_EQ(GameSettings::GetOfflineEarnings(60, deep, SkillBonuses{}, PrestigeCoefficients{}),
                     9.825782772240617e18);

    // The argument is single precision: 0.1f, not 0.1.
    MiningInputs first;
    first.DPS = 50;
    EXPECT_DOUBLE_EQ(GameSettings::GetOfflineEarnings(0.1f, first, SkillBonuses{}, PrestigeCoefficients{}),
                     0.5714285799435207);
}

TEST(GameSettingsTest, IdleGoldIsZeroWhenNothingDigs) {
    MiningInputs cases[4];
    cases[0].Level = 1;
    cases[1].Level = 26;
    cases[1].TapDamage = 1e6; // tap damage without auto-tap packs digs nothing
    cases[2].Level = 25;
    // A negative number of packs must count as no digging and never turn into negative gold.
    cases[2].AutoTapsBought = -3;
    cases[2].TapDamage = 50;
    cases[3].Level = INT_MAX; // infinite gold at this depth
    for (const MiningInputs& in : cases) {
        const double gold = GameSettings::GetOfflineEarnings(3600, in, SkillBonuses{}, PrestigeCoefficients{});
        // NaN is unequal to everything, so this also fails if infinite gold meets a zero dig rate
        // and the product is not caught.
        EXPECT_EQ(gold, 0) << "level " << in.Level;
    }
}

TEST(GameSettingsTest, DeepLevelsOverflowToInfinityWithoutHarm) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(GameSettings::GetMonsterHealth(INT_MAX), inf);
    EXPECT_EQ(GameSettings::GetBlockHp(INT_MAX), inf);
    EXPECT_EQ(GameSettings::GetBlockHp(100000), inf);
    EXPECT_EQ(GameSettings::GetMonsterGold(INT_MAX, INT_MAX), inf);

    MiningInputs in;
    in.Level = 2000000000;
    in.DPS = 1e300;
    EXPECT_EQ(GameSettings::GetBlockMaxHp(in, PrestigeCoefficients{}, WeaponFactors{}), inf);
    EXPECT_EQ(GameSettings::GetBlockGold(in, SkillBonuses{}, PrestigeCoefficients{}), inf);
    // Only NaN is ruled out here; the number of points at such a depth is left open.
    EXPECT_FALSE(std::isnan(GameSettings::GetBossPrestigePoints(in, PrestigeCoefficients{}, WeaponFactors{})));
    // Blocks that never break earn no idle gold, even where their gold is infinite too.
    EXPECT_EQ(GameSettings::GetOfflineEarnings(60, in, SkillBonuses{}, PrestigeCoefficients{}), 0);
    // 100000 and 2000000000 are boss levels, the other two are not. Interpolating between two
    // infinite values can produce inf − inf, which is NaN, and the comparisons with inf would then
    // fail.
    for (int level : {100000, 100001, 2000000000, INT_MAX}) {
        EXPECT_EQ(GameSettings::GetBlockHp(level), inf) << "level " << level;
        EXPECT_EQ(GameSettings::GetMonsterGold(level, level), inf) << "level " << level;
    }
}

// The coefficient structs belong to the World in scope, so the changes made in the inner block
// must be gone in the second World. The inner braces end the first scope before the second one
// begins.
TEST(GameSettingsTest, CoefficientsStartNeutralInEveryWorldAndFeedTheFormulas) {
    {
        engine::World world;
        engine::WorldScope scope(world);
        const SkillBonuses& skills = SkillBonuses::Get();
        EXPECT_EQ(skills.GlobalDPSBonus, 1);
        EXPECT_EQ(skills.GlobalGoldBonus, 1);
        EXPECT_EQ(skills.ClickDPSPercent, 1);
        EXPECT_EQ(skills.CritChanceClick, 1);
        EXPECT_EQ(skills.CritMultiplierClick, 1);

        // These are the values before a scene has built them from the record. Some differ
        // afterwards: a new game's loaded level has BonusCritDamage and StartingGoldAfterPrestige
        // at 0, not 1.
        const PrestigeCoefficients& prestige = PrestigeCoefficients::Get();
        for (float f :
             {prestige.PriceCostReductionCoof, prestige.SkillsCooldownReductionCoof, prestige.BossLifeReductionCoof,
              prestige.BonusIdleGold, prestige.BonusIdleDPS, prestige.BonusGold, prestige.BonusCritDamage,
              prestige.BonusTapDamage, prestige.StartingGoldAfterPrestige}) {
            EXPECT_EQ(f, 1.0f);
        }
        for (float t :
             {prestige.ActiveSkill1BonusTime, prestige.ActiveSkill2BonusTime, prestige.ActiveSkill3BonusTime,
              prestige.ActiveSkill4BonusTime, prestige.ActiveSkill5BonusTime, prestige.ActiveSkill6BonusTime}) {
            EXPECT_EQ(t, 0.0f);
        }
        EXPECT_EQ(prestige.StartingLevelAfterPrestige, 1);
        EXPECT_EQ(prestige.BonusPrestigePoints, 1);

        const WeaponFactors& weapons = WeaponFactors::Get();
        EXPECT_EQ(weapons.TapDamage, 1.0f);
        EXPECT_EQ(weapons.DPS, 1.0f);
        EXPECT_EQ(weapons.ReduceBlockHP, 1.0f);
        EXPECT_EQ(weapons.AutoTap, 0);
        EXPECT_EQ(weapons.SuperCritChance, 0.0f);
        EXPECT_EQ(weapons.MorePrestigePoints, 1.0f);
        EXPECT_EQ(weapons.SkillsDuration, 1.0f);

        const SkinFactors& skins = SkinFactors::Get();
        EXPECT_EQ(skins.DPS_MULTIPLIER_PICKAXE_SKIN, 1.0f);
        EXPECT_EQ(skins.AUTOCLICKER_COUNT_CHARACTER_SKIN, 0);
        EXPECT_EQ(skins.AUTOCLICKER_COUNT_PICKAXE_SKIN, 0);

        MiningInputs in;
        in.Level = 26;
        in.DPS = 100;
        EXPECT_EQ(GameSettings::GetBlockGold(in), 44);
        PrestigeCoefficients::Get().BonusGold = 2.0f;
        SkillBonuses::Get().GlobalGoldBonus = 1.5;
        WeaponFactors::Get().ReduceBlockHP = 0.5f;
        // 44 × 2 × 1.5, so the short form picks up both changes without being handed the structs.
        EXPECT_EQ(GameSettings::GetBlockGold(in), 132);
        EXPECT_EQ(GameSettings::GetMoneyBonus(), 3);
        // 140 halved by the base formula and halved again by the weapon.
        EXPECT_EQ(GameSettings::GetBlockMaxHp(in), 35);
        // Exactly the gold factor of 3 over the neutral result: the weapon's hit point reduction
        // set above does not speed up idle digging.
        EXPECT_DOUBLE_EQ(GameSettings::GetOfflineEarnings(300, in), 3 * 6947.368421052632);
        EXPECT_DOUBLE_EQ(GameSettings::GetTimeLapse(300, in), 3 * 6947.368421052632);
        in.Level = 25;
        EXPECT_EQ(GameSettings::GetBossPrestigePoints(in), 2);
    }
    engine::World fresh;
    engine::WorldScope scope(fresh);
    EXPECT_EQ(PrestigeCoefficients::Get().BonusGold, 1.0f);
    EXPECT_EQ(SkillBonuses::Get().GlobalGoldBonus, 1);
    EXPECT_EQ(WeaponFactors::Get().ReduceBlockHP, 1.0f);
}

class GameSettingsProgressTest : public GameWorldFixture {};

TEST_F(GameSettingsProgressTest, RecordFormsReadTheCurrentLevelAndTopScore) {
    Progress::game().SetLevelValue(25);
    EXPECT_EQ(GameSettings::GetMonsterGold(25), 194);
    // The level comes from the record, so monster 1 pays as much as monster 25; the argument
    // matters only for the late-game factor.
    EXPECT_EQ(GameSettings::GetMonsterGold(1), 194);
    Progress::game().SetLevelValue(26);
    EXPECT_EQ(GameSettings::GetMonsterGold(26), 22);

    Progress::game().SetTopScoreValue(25);
    EXPECT_EQ(GameSettings::GetQuickEvacuationPP(), 7);
    Progress::game().SetTopScoreValue(26);
    EXPECT_EQ(GameSettings::GetQuickEvacuationPP(), 9);
    // Gives 10, the same as the explicit form for top score 26 and bonus 1.5, so the short form
    // must read this coefficient at the time of the call.
    PrestigeCoefficients::Get().BonusPrestigePoints = 1.5;
    EXPECT_EQ(GameSettings::GetQuickEvacuationPP(), 10);
}

} // namespace
