/*
 * Checks the rules for hiring, levelling, rerolling and refunding archaeologists directly on the
 * progress record, without pressing any buttons. A test writes levels and points into the record,
 * calls a static rule, then compares the returned value and the record, and where it matters the
 * mission counters and the recomputed coefficients. Expected costs come from list prices that are
 * added up, multiplied by 0.7 and rounded up, so a change to a price curve or to the discount
 * shows up here.
 */
#include "prestige/ArchaeologistRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "achievements/MissionsManager.h"
#include "prestige/PrestigeCoefficients.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

using Kind = PrestigeUpgradeType;
using R = ArchaeologistRules;

class ArchaeologistRulesTest : public GameWorldFixture {
protected:
    ProgressGame& Record() { return Progress::game(); }
    // Writes the stored level only: nothing is paid, no mission is counted and the coefficients
    // are not recomputed.
    void SetLevel(Kind kind, std::int32_t level) { Record().UpgradesPrestige[static_cast<std::size_t>(kind)] = level; }
    // Sets the first count hireable kinds, in enum order, to level 1. Other levels stay as they
    // are, so a caller that needs an exact number hired clears the array first.
    void HireFirst(int count) {
        int hired = 0;
        for (int k = 0; k < R::KindCount && hired < count; ++k) {
            if (R::IsHireable(static_cast<Kind>(k))) {
                SetLevel(static_cast<Kind>(k), 1);
                ++hired;
            }
        }
    }
    double Counter(MissionType type) { return MissionsManager::FindRecord(type)->Value; }
};

} // namespace

// Walks the price ladder: the entry at index n is the price of the next hire when n kinds are
// hired already, so with 4 hired it is 11.
TEST_F(ArchaeologistRulesTest, HirePricesAreTheDiscountedSummonCostsRoundedUp) {
    const float expected[] = {1, 2, 4, 6, 11, 21, 42, 84, 175, 350, 525, 770, 1120, 1470, 1820};
    for (int hired = 0; hired < R::HireableCount; ++hired) {
        std::fill(Record().UpgradesPrestige.begin(), Record().UpgradesPrestige.end(), 0);
        HireFirst(hired);
        EXPECT_EQ(R::HirePrice(), expected[hired]) << hired << " hired";
    }
    // A damaged record with every kind hired still has a price, the last one.
    std::fill(Record().UpgradesPrestige.begin(), Record().UpgradesPrestige.begin() + R::KindCount, 1);
    // The ladder above ends at 1820 for 14 hired. With the idle kinds set as well, more are hired
    // than it has steps, and the price stays at 4000 × 0.7 = 2800.
    EXPECT_EQ(R::HirePrice(), std::ceil(4000 * 0.7f));
}

// A successful hire moves its price from the banked to the spent points, sets level 1, counts one
// AncientsCount step and refreshes the coefficients. A refused one must leave points and levels as
// they were.
TEST_F(ArchaeologistRulesTest, AHireTakesItsPriceOnceAndOnlyForAnUnhiredHireableKind) {
    auto& g = Record();
    g.SetPrestigePointsValue(1);
    ASSERT_TRUE(R::Hire(Kind::Gold));
    EXPECT_EQ(g.PrestigePointsValue(), 0);
    EXPECT_EQ(g.PrestigePointsSpentValue(), 1);
    EXPECT_EQ(R::Level(Kind::Gold), 1);
    EXPECT_EQ(R::HiredCount(), 1);
    EXPECT_EQ(Counter(MissionType::AncientsCount), 1);
    EXPECT_FLOAT_EQ(PrestigeCoefficients::Get().BonusGold, 1.05f);

    // Four hired makes the fifth hire cost 11 points.
    std::fill(g.UpgradesPrestige.begin(), g.UpgradesPrestige.end(), 0);
    HireFirst(4);
    // Half a point short: the banked amount is not rounded up to meet the price.
    g.SetPrestigePointsValue(10.5);
    EXPECT_FALSE(R::Hire(Kind::TapDamage));
    g.SetPrestigePointsValue(11);
    EXPECT_TRUE(R::Hire(Kind::TapDamage));
    EXPECT_EQ(g.PrestigePointsValue(), 0);

    // Neither a second hire of a levelled kind, nor the idle kinds, nor a kind outside the catalogue.
    g.SetPrestigePointsValue(1e6);
    SetLevel(Kind::CriticalDamage, 40);
    // The level of 40 would expose a hire that puts a trained kind back to 1. The casts 17 and -1
    // must be turned down before they are used as an index into the levels.
    for (Kind kind :
         {Kind::CriticalDamage, Kind::IdleGold, Kind::IdleDPS, static_cast<Kind>(17), static_cast<Kind>(-1)}) {
        EXPECT_FALSE(R::Hire(kind)) << static_cast<int>(kind);
    }
    EXPECT_EQ(R::Level(Kind::CriticalDamage), 40);
    EXPECT_EQ(g.PrestigePointsValue(), 1e6);
}

// GetPurchase takes the level and the points as arguments, so the cases need nothing in the
// record. Discount and rounding are applied once to the sum of the list prices, not level by
// level.
TEST_F(ArchaeologistRulesTest, LevelPurchaseCountsAndCostsByMode) {
    // The x1, x10 and x25 cases carry 0 banked and still expect a full count and cost, because
    // those modes quote a price without asking whether the player can pay. With max, Banked
    // decides the count. Ten levels from 9 list at 2^10 + … + 2^19 = 2^20 − 1024. At the cap of 10
    // the row still quotes level 11: 11^1.5 = 36.48 is floored to 36, and 36 × 0.7 = 25.2 becomes
    // 26.
    struct Case {
        Kind K;
        std::int32_t Level;
        MultType Mode;
        double Banked;
        std::int32_t Count;
        double Cost;
    } cases[] = {
        // ceil(floor(2^10) × 0.7)
        {Kind::UpgradeCostReduction, 9, MultType::x1, 0, 1, 717},
        {Kind::UpgradeCostReduction, 9, MultType::x10, 0, 10, std::ceil((std::pow(2.0, 20) - 1024) * 0.7f)},
        // Linear prices: 2 + 3 + … + 26 = 350, × 0.7 = 245.
        {Kind::Gold, 1, MultType::x25, 0, 25, 245},
        // The hire is level 1: from level 0 only the priced levels count (0 + 2).
        {Kind::Gold, 0, MultType::x1, 0, 1, 0},
        // Starting gold stops at level 10: from 8, x10 buys 9 and 10 only, floor(27) + floor(31.62…) = 58.
        {Kind::StartingGoldAfterPrestige, 8, MultType::x10, 0, 2, 41},
        {Kind::StartingGoldAfterPrestige, 8, MultType::max, 1e9, 2, 41},
        // At the maximum nothing is bought; the cost of one level stays for the row to show.
        {Kind::StartingGoldAfterPrestige, 10, MultType::x1, 1e9, 0, std::ceil(std::floor(std::pow(11.0, 1.5)) * 0.7f)},
        // Max: the most levels the points pay for; 717 pays one level from 9, 716 none.
        {Kind::UpgradeCostReduction, 9, MultType::max, 717, 1, 717},
        {Kind::UpgradeCostReduction, 9, MultType::max, 716, 0, 717},
        // floor(2^10) + floor(2^11) = 3072, × 0.7 = 2150.4
        {Kind::UpgradeCostReduction, 9, MultType::max, 2151, 2, 2151},
        // Never more than 2000 levels at once, however many points.
        {Kind::Gold, 1, MultType::max, 1e300, 2000, std::ceil((2001.0 * 2002 / 2 - 1) * 0.7f)},
    };
    for (const Case& k : cases) {
        const auto p = R::GetPurchase(k.K, k.Level, k.Mode, k.Banked);
        EXPECT_EQ(p.Count, k.Count) << static_cast<int>(k.K) << " @ " << k.Level << " mode "
                                    << static_cast<int>(k.Mode);
        EXPECT_EQ(p.Cost, k.Cost) << static_cast<int>(k.K) << " @ " << k.Level << " mode " << static_cast<int>(k.Mode);
    }
}

// Shows why the rounding must come after the sum: 9.8 becomes 10 and the four levels fit, while
// rounding each price alone gives 2 + 3 + 3 + 4 = 12, too much for the 10 banked.
TEST_F(ArchaeologistRulesTest, BuyingLevelsPaysRaisesTheLevelCountsAndRecomputes) {
    auto& g = Record();
    SetLevel(Kind::TapDamage, 1);
    g.SetPrestigePointsValue(10);
    // 2 + 3 + 4 + 5 = 14, × 0.7 = 9.8: max buys four levels for 10.
    ASSERT_TRUE(R::BuyLevels(Kind::TapDamage, MultType::max));
    EXPECT_EQ(R::Level(Kind::TapDamage), 5);
    EXPECT_EQ(g.PrestigePointsValue(), 0);
    EXPECT_EQ(g.PrestigePointsSpentValue(), 10);
    // The mission counts levels, not purchases, so this one purchase adds 4.
    EXPECT_EQ(Counter(MissionType::PrestigeUpgrades), 4);
    // Five levels of 0.2 each on top of the base 1.
    EXPECT_FLOAT_EQ(PrestigeCoefficients::Get().BonusTapDamage, 2.0f);

    // Too few points, max with nothing affordable, a kind at its maximum and an unhired kind buy nothing.
    g.SetPrestigePointsValue(4);
    // Level 6 lists at 6, and 6 × 0.7 = 4.2 rounds up to 5, one more than the 4 banked.
    EXPECT_FALSE(R::BuyLevels(Kind::TapDamage, MultType::x1));
    EXPECT_FALSE(R::BuyLevels(Kind::TapDamage, MultType::max));
    g.SetPrestigePointsValue(1e9);
    SetLevel(Kind::StartingGoldAfterPrestige, 10);
    EXPECT_FALSE(R::BuyLevels(Kind::StartingGoldAfterPrestige, MultType::x1));
    // GetPurchase quotes one level at cost 0 for Gold at level 0, so BuyLevels itself has to
    // refuse an unhired kind; otherwise it would be a free way around Hire.
    EXPECT_FALSE(R::BuyLevels(Kind::Gold, MultType::x1));
    EXPECT_EQ(R::Level(Kind::Gold), 0);
    EXPECT_EQ(g.PrestigePointsValue(), 1e9);
    EXPECT_EQ(R::Level(Kind::TapDamage), 5);
}

// Only one level is left below INT32_MAX, so x100 has to shrink to a purchase of 1. Adding 100 to
// the level in 32 bits would overflow, which is undefined for signed integers.
TEST_F(ArchaeologistRulesTest, ALevelAtTheLargestIntegerNeitherWrapsNorBuys) {
    auto& g = Record();
    SetLevel(Kind::StartingLevelAfterPrestige, INT32_MAX - 1);
    // Enough points that a refusal below cannot be a matter of price.
    g.SetPrestigePointsValue(1e300);
    ASSERT_TRUE(R::BuyLevels(Kind::StartingLevelAfterPrestige, MultType::x100));
    EXPECT_EQ(R::Level(Kind::StartingLevelAfterPrestige), INT32_MAX);
    EXPECT_FALSE(R::BuyLevels(Kind::StartingLevelAfterPrestige, MultType::x1));
    EXPECT_EQ(R::Level(Kind::StartingLevelAfterPrestige), INT32_MAX);
}

TEST_F(ArchaeologistRulesTest, OffersAreEveryUnhiredHireableKindShuffled) {
    SetLevel(Kind::Gold, 3);
    SetLevel(Kind::UpgradeCostReduction, 1);
    std::set<Kind> expected;
    // The expected set names the idle kinds itself instead of asking IsHireable, so a mistake in
    // that rule cannot hide here. 15 hireable kinds less the 2 hired leave 13.
    for (int k = 0; k < R::KindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        if (kind != Kind::Gold && kind != Kind::UpgradeCostReduction && kind != Kind::IdleGold &&
            kind != Kind::IdleDPS) {
            expected.insert(kind);
        }
    }
    std::set<Kind> leaders;
    // The size check together with the set comparison rules out duplicates. If each of 13 kinds is
    // equally likely to come first, a given one misses all 200 draws with chance (12/13)^200,
    // about 1 in 9 million, so the check on the leaders practically never fails by luck.
    for (int draw = 0; draw < 200; ++draw) {
        const auto offers = R::GenerateOptions();
        ASSERT_EQ(offers.size(), expected.size());
        EXPECT_EQ(std::set<Kind>(offers.begin(), offers.end()), expected);
        leaders.insert(offers.front());
    }
    // Any of the thirteen can lead the offers.
    EXPECT_EQ(leaders, expected);

    // Gold drops from 3 to 1 here, which does not matter: any level above 0 keeps a kind out of
    // the offers.
    HireFirst(R::HireableCount);
    EXPECT_TRUE(R::GenerateOptions().empty());
}

// One gem short changes nothing. With exactly 15 the whole price leaves the balance and joins the
// spent total, 5 + 15 = 20.
TEST_F(ArchaeologistRulesTest, TheGemRerollNeedsFifteenGems) {
    auto& g = Record();
    g.SetPremiumMoneyValue(14);
    EXPECT_FALSE(R::RerollWithGems());
    EXPECT_EQ(g.PremiumMoneyValue(), 14);
    g.SetPremiumMoneyValue(15);
    g.PremiumMoneySpent = 5;
    EXPECT_TRUE(R::RerollWithGems());
    EXPECT_EQ(g.PremiumMoneyValue(), 0);
    EXPECT_EQ(g.PremiumMoneySpent, 20);
}

// The refund has two sources. The first reset adds up the list prices of the levels held and the
// summon costs of the kinds hired, both without the discount; a later one returns the points
// recorded as spent, but with just 1 spent it goes back to the list sum.
TEST_F(ArchaeologistRulesTest, TheResetRefundsListPricesTheFirstTimeAndThePointsSpentLater) {
    // Kind 0 at 3: 0 + 4 + 8; kind 15 at 2: 0 + 2^1.5; summon costs 1 and 2 for the first and second hired.
    const double listRefund = 12 + std::pow(2.0, 1.5) + 1 + 2;
    // The banked points are added before rounding to the nearest whole number, with halves going
    // to the even one: 0.5 + 40 = 40.5 gives 40, and 0.5 + 17.83 = 18.33 gives 18.
    struct Case {
        const char* Name;
        bool FirstRefundDone;
        double Banked;
        double Spent;
        double Gems;
        bool Done;
        double BankedAfter;
    } cases[] = {
        {"first reset", false, 0.5, 40, 150, true, std::nearbyint(0.5 + listRefund)},
        {"later reset", true, 0.5, 40, 150, true, 40},
        // 0.5 + 2 = 2.5 goes to the even 2.
        {"later reset, half to even", true, 0.5, 2, 150, true, 2},
        {"later reset, 1.5 + 3 = 4.5", true, 1.5, 3, 200, true, 4},
        {"later reset with one point spent", true, 0, 1, 150, true, std::nearbyint(listRefund)},
        {"too few gems", false, 7, 40, 149, false, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        auto& g = Record();
        // The cases share one record, so each writes again what the previous reset changed.
        std::fill(g.UpgradesPrestige.begin(), g.UpgradesPrestige.end(), 0);
        SetLevel(Kind::UpgradeCostReduction, 3);
        SetLevel(Kind::StartingLevelAfterPrestige, 2);
        // Lifts the starting-level coefficient above 0, so that the 0 expected after the reset
        // proves it was recomputed.
        PrestigeUpgradesManager::CalculateCoofs();
        g.FirstRefundDone = k.FirstRefundDone;
        g.SetPrestigePointsValue(k.Banked);
        g.SetPrestigePointsSpentValue(k.Spent);
        g.SetPremiumMoneyValue(k.Gems);
        g.PremiumMoneySpent = 0;

        EXPECT_EQ(R::Refund(), k.Done);
        EXPECT_EQ(g.PrestigePointsValue(), k.BankedAfter);
        // A refused reset must not touch levels, points or gems; the checks further down hold only
        // for one that went through.
        if (!k.Done) {
            EXPECT_EQ(R::Level(Kind::UpgradeCostReduction), 3);
            EXPECT_EQ(g.PremiumMoneyValue(), k.Gems);
            continue;
        }
        EXPECT_TRUE(g.FirstRefundDone);
        EXPECT_EQ(g.PrestigePointsSpentValue(), 0);
        EXPECT_EQ(g.PremiumMoneyValue(), k.Gems - 150);
        EXPECT_EQ(g.PremiumMoneySpent, 150);
        EXPECT_TRUE(std::all_of(g.UpgradesPrestige.begin(), g.UpgradesPrestige.end(), [](int l) { return l == 0; }));
        EXPECT_EQ(PrestigeCoefficients::Get().StartingLevelAfterPrestige, 0);
    }
}

TEST_F(ArchaeologistRulesTest, TheFreeResetSkipsTheGemsAndADamagedLevelStillEnds) {
    auto& g = Record();
    g.SetPremiumMoneyValue(3);
    // Adding up the prices of two billion levels one by one would take far too long. The refund is
    // expected to reach infinity, return, and still clear the level.
    SetLevel(Kind::BossLifeReduction, INT32_MAX);
    EXPECT_TRUE(R::Refund(R::RefundPrice::Free));
    EXPECT_EQ(g.PremiumMoneyValue(), 3);
    EXPECT_TRUE(std::isinf(g.PrestigePointsValue()));
    EXPECT_EQ(R::Level(Kind::BossLifeReduction), 0);
}
