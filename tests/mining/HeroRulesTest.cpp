/*
 * Checks the hero price and damage rules of Apgreid by calling them directly, with no mining scene
 * loaded. Prices come from GetPrice for a single level and from GetPressPrice for a whole press.
 * ComputeDamage takes its factors as arguments, while GetDamage gathers them from the game record,
 * the skills and the global bonus. The results are compared exactly, so each expected value is
 * worked out in doubles with the rounding at the same point as the rule it checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mining/Apgreid.h"
#include "mining/SkillBonuses.h"
#include "mining/SkillsManager.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

// The growth per level is slightly above 1.07. The sums below divide by 0.0700000524520874, which
// is this constant minus one, so the two must change together.
constexpr double c = Apgreid::CoofPrice;

class HeroRulesTest : public GameWorldFixture {
protected:
    HeroRulesTest() { SkillsManager::Recalculate(); }
    ProgressGame& Record() { return Progress::game(); }

    // The unrounded price of level `level` of hero 2, as the max mode sums it.
    static double Level2Price(int level) { return 50.0 * std::pow(c, level) * 1.0; }
};

TEST_F(HeroRulesTest, OneLevelPriceIsTheFlooredGeometricPriceTimesTheArchaeologistCoefficient) {
    struct Case {
        int Position;
        int Level;
        float Reduction;
        double Expected;
    } cases[] = {
        {1, 0, 1.0f, 5.0},
        {2, 0, 1.0f, 50.0},
        {2, 1, 1.0f, 53.0}, // floor(53.5000026…)
        {2, 10, 1.0f, std::floor(50.0 * std::pow(c, 10))},
        {42, 0, 1.0f, 1e265},
        {2, 1, 0.9f, 53.0 * static_cast<double>(0.9f)}, // the float coefficient is widened, not rounded
    };
    for (const Case& k : cases) {
        // The coefficient is applied after the floor: 50 × 1.07 floors to 53, and 53 × 0.9 gives
        // about 47.7, which is not floored again.
        PrestigeCoefficients::Get().PriceCostReductionCoof = k.Reduction;
        EXPECT_EQ(Apgreid::GetPrice(k.Position, k.Level), k.Expected) << k.Position << " @ " << k.Level;
    }
    // Positions run from 1 to 42; one step outside either end gives a price of zero.
    EXPECT_EQ(Apgreid::GetPrice(0, 0), 0.0);
    EXPECT_EQ(Apgreid::GetPrice(43, 0), 0.0);
}

TEST_F(HeroRulesTest, PressPricesOfTheFixedModesAreClosedGeometricSums) {
    // Ten levels cost 50 × (c^0 + … + c^9), which closes to 50 × (c^10 − 1) / (c − 1). Unlike the
    // one-level price, the sum is not floored, and zero gold does not lower the count.
    const double x10 = 50.0 * (std::pow(c, 10) - 1.0) / 0.0700000524520874 * 1.0;
    EXPECT_EQ(Apgreid::GetPressPrice(2, 0, MultType::x10, 0.0, 1.0f).Price, x10);
    EXPECT_EQ(Apgreid::GetPressPrice(2, 0, MultType::x10, 0.0, 1.0f).Count, 10);
    const double x100at7 = 50.0 * (std::pow(c, 107) - std::pow(c, 7)) / 0.0700000524520874 * 0.5;
    EXPECT_EQ(Apgreid::GetPressPrice(2, 7, MultType::x100, 0.0, 0.5f).Price, x100at7);
    EXPECT_EQ(Apgreid::GetPressPrice(2, 3, MultType::x1, 0.0, 1.0f).Price, std::floor(50.0 * std::pow(c, 3)));
}

TEST_F(HeroRulesTest, MaxModeBuysExactlyWhatTheGoldPaysForAndNeverMoreThan2000) {
    // About 50 + 53.5 + 57.245 = 160.745. The next smaller double pays for two levels only, so the
    // comparison with the gold has no tolerance.
    const double three = Level2Price(0) + Level2Price(1) + Level2Price(2);
    struct Case {
        double Gold;
        int Count;
        // A negative price marks a case where only the count is checked.
        double Price;
    } cases[] = {
        {three, 3, three},
        {std::nextafter(three, 0.0), 2, Level2Price(0) + Level2Price(1)},
        {49.0, 0, 50.0}, // none affordable: the one-level price, rounded
        {50.0, 1, 50.0},
        {1e300, Apgreid::MaxPurchaseLevels, -1.0},
        {INFINITY, Apgreid::MaxPurchaseLevels, -1.0},
    };
    for (const Case& k : cases) {
        auto press = Apgreid::GetPressPrice(2, 0, MultType::max, k.Gold, 1.0f);
        EXPECT_EQ(press.Count, k.Count) << k.Gold;
        if (k.Price >= 0) {
            EXPECT_EQ(press.Price, k.Price) << k.Gold;
        }
    }
    // NaN gold (a damaged record) buys nothing.
    EXPECT_EQ(Apgreid::GetPressPrice(2, 0, MultType::max, NAN, 1.0f).Count, 0);
}

TEST_F(HeroRulesTest, DamageGrowsLinearlyWithStepsFromLevel200) {
    // The character: floor(P × 1.01f^L × L) with P = 2 for no prestige points.
    EXPECT_EQ(Apgreid::ComputeDamage(1, 1, 0.0, 1.0, 1.0), 2.0);
    // Here the fourth argument multiplies after the floor: 2 × 1.01^10 × 10 is about 22.09,
    // floored to 22, then doubled to 44.
    EXPECT_EQ(Apgreid::ComputeDamage(1, 10, 0.0, 2.0, 1.0),
              2.0 * std::floor(2.0 * (std::pow(1.0099999904632568, 10) * 10)));
    // A digging hero: floor(m × g × P × start × a × L), a = 1 below 200 and 4 × floor((L − 175) / 25) from it.
    struct Case {
        // At 224, 49 / 25 floors to 1 and the factor is still 4; at 225, 50 / 25 gives 2 and the
        // factor becomes 8.
        int Level;
        double Expected;
    } cases[] = {
        {1, 10.0},
        {199, 1990.0},
        {200, 8000.0},
        {224, 4.0 * 2 * 5 * 224},
        {225, 8.0 * 2 * 5 * 225},
        {250, 12.0 * 2 * 5 * 250},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Apgreid::ComputeDamage(2, k.Level, 0.0, 1.0, 1.0), k.Expected) << k.Level;
    }
    // 100 prestige points double the damage; skill and global factors multiply before the floor.
    EXPECT_EQ(Apgreid::ComputeDamage(3, 5, 100.0, 1.0, 1.0), 4.0 * 22 * 5);
    EXPECT_EQ(Apgreid::ComputeDamage(2, 1, 0.0, 1.0, 1.2), std::floor(1.2 * 10.0));
    EXPECT_EQ(Apgreid::ComputeDamage(2, 0, 0.0, 1.0, 1.0), 0.0);
}

TEST_F(HeroRulesTest, TheCharactersDamageSetsTheTapShareOfTheDPS) {
    EXPECT_EQ(Apgreid::TapMultiplicatorDps(), 1); // until the first computation
    struct Case {
        int Level;
        int Share;
    } cases[] = {{1, 0}, {199, 0}, {200, 2}, {225, 3}, {250, 4}, {1000, 7}};
    // The share is a side effect of computing position 1, so the returned damage is ignored. It
    // gains one per 25 levels from 200 to 250, but far less by 1000, where that pace would give
    // 34.
    for (const Case& k : cases) {
        Apgreid::GetDamage(1, k.Level);
        EXPECT_EQ(Apgreid::TapMultiplicatorDps(), k.Share) << k.Level;
    }
    // Other heroes leave it alone.
    Apgreid::GetDamage(2, 10);
    EXPECT_EQ(Apgreid::TapMultiplicatorDps(), 7);
}

TEST_F(HeroRulesTest, GetDamageReadsPrestigePointsSkillsAndTheGlobalBonus) {
    Record().SetPrestigePointsValue(50.0);
    // This array is indexed by position minus one, while Upgrades is indexed by the position
    // itself.
    Record().HeroSkillsBought[1] = 1; // hero 2, slot 1: damage × 2
    SkillsManager::Recalculate();
    EXPECT_EQ(Apgreid::GetDamage(2, 10), std::floor(2.0 * (1.0 * (3.0 * (5.0 * 1 * 10)))));
    EXPECT_EQ(Apgreid::GetDamage(1, 1), std::floor(3.0 * (1.0099999904632568 * 1)));
}

TEST_F(HeroRulesTest, TheHeroTablesHaveEveryPosition) {
    EXPECT_EQ(Apgreid::HeroName(1), "Steve");
    EXPECT_EQ(Apgreid::HeroName(4), "Rot'athi");
    EXPECT_EQ(Apgreid::HeroName(42), "Krashpicker");
    EXPECT_EQ(Apgreid::HeroName(43), "");
    EXPECT_EQ(Apgreid::startPrices()[26], 5e39);
    EXPECT_EQ(Apgreid::startDamage()[41], 1e237);
    // Index p − 1 holds position p, so starting at 2 leaves the character out of the ordering.
    for (int p = 2; p < Apgreid::HeroCount; ++p) {
        EXPECT_LT(Apgreid::startPrices()[p - 1], Apgreid::startPrices()[p]) << p;
        EXPECT_LT(Apgreid::startDamage()[p - 1], Apgreid::startDamage()[p]) << p;
    }
}

} // namespace
