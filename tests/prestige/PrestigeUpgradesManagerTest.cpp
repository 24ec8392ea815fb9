/*
 * Pins the exact numbers behind the prestige upgrades: value and price for a kind and level,
 * texts, limits and hire costs, and the coefficients that the rest of the game reads. The table
 * tests call static functions with explicit arguments and need no world. The fixture tests need
 * one, because formatting follows the platform's culture and CalculateCoofs() without arguments
 * takes its levels from the current game record. Most comparisons are exact, so the order and
 * precision of the arithmetic are part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/platform/HeadlessPlatform.h"
#include "prestige/PrestigeCoefficients.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

using Kind = PrestigeUpgradeType;
using M = PrestigeUpgradesManager;

// (1 - e^(-rate·L)) · scale with every step in single precision, written out independently of the manager.
double SingleSaturating(float rate, float scale, int level) {
    // Storing each step in a volatile float rounds it to single precision, so no wider register or
    // fused operation can change the last bits that EXPECT_EQ compares. For rate 0.01, scale 100
    // and level 10 the steps are -0.1, about 0.9048 and about 9.516.
    volatile float exponent = -rate * static_cast<float>(level);
    volatile float e = std::exp(exponent);
    volatile float v = (1.0f - e) * scale;
    return v;
}

// Price may be NaN, which is unequal even to itself, so the loop has to test for it separately.
struct ValueCase {
    Kind K;
    std::int32_t Level;
    double Value;
    double Price;
};

class PrestigeUpgradesManagerTest : public GameWorldFixture {};

} // namespace

TEST(PrestigeUpgradesManagerTables, ValuesAndPricesByKindAndLevel) {
    // The prices follow three shapes: 2^level (level 10 costs 1024), the level itself (7 costs 7),
    // and level^1.5 (4 costs 8, 9 costs 27). Level 1 is expected to cost 0 in the first and last
    // shape, although the formulas would give 2 and 1. Kinds outside the enumeration, here 17 and
    // -1, give 1 for both value and price.
    const ValueCase cases[] = {
        {Kind::UpgradeCostReduction, 0, 0, 1},
        {Kind::UpgradeCostReduction, 1, SingleSaturating(0.01f, 100.0f, 1), 0},
        {Kind::UpgradeCostReduction, 10, SingleSaturating(0.01f, 100.0f, 10), 1024},
        {Kind::SkillsCooldownReduction, 2, SingleSaturating(0.026f, 75.0f, 2), 4},
        {Kind::SkillsCooldownReduction, 100, SingleSaturating(0.026f, 75.0f, 100), std::pow(2.0, 100)},
        {Kind::ActiveSkill1Duration, 3, 6, 8},
        {Kind::ActiveSkill6Duration, 7, 14, 128},
        {Kind::BossLifeReduction, 50, SingleSaturating(0.01f, 100.0f, 50), std::pow(2.0, 50)},
        {Kind::IdleGold, 4, 80, 4},
        {Kind::IdleDPS, 2, 40, 2},
        {Kind::Gold, 7, 35, 7},
        {Kind::CriticalDamage, 3, 45, 3},
        {Kind::TapDamage, 5, 100, 5},
        {Kind::StartingGoldAfterPrestige, 0, 0, 0},
        {Kind::StartingGoldAfterPrestige, 1, 50, 0},
        {Kind::StartingGoldAfterPrestige, 4, 4000, 8},
        {Kind::StartingGoldAfterPrestige, 10, 100000000, std::pow(10.0, 1.5)},
        // A damaged level beyond the table reads as its nearest end.
        {Kind::StartingGoldAfterPrestige, 11, 100000000, std::pow(11.0, 1.5)},
        {Kind::StartingGoldAfterPrestige, -3, 0, std::pow(-3.0, 1.5)},
        {Kind::StartingLevelAfterPrestige, 9, 9, 27},
        {Kind::BonusPrestigePoints, 1, 3, 0},
        {Kind::BonusPrestigePoints, 4, 12, 8},
        {static_cast<Kind>(17), 5, 1, 1},
        {static_cast<Kind>(-1), 1, 1, 1},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.K) << " level " << c.Level);
        EXPECT_EQ(M::GetValue(c.K, c.Level), c.Value);
        const double price = M::GetPrice(c.K, c.Level);
        // The row with level -3 lands here: a negative base with the exponent 1.5 has no real
        // result, so std::pow returns NaN.
        if (std::isnan(c.Price)) {
            EXPECT_TRUE(std::isnan(price));
        } else {
            EXPECT_EQ(price, c.Price);
        }
    }
    // The single-precision steps show: the value is a float widened, not the double formula.
    EXPECT_NE(M::GetValue(Kind::UpgradeCostReduction, 10), (1 - std::exp(-0.1)) * 100);
    // A double survives the trip through float unchanged only if it already held a float's value.
    EXPECT_EQ(M::GetValue(Kind::UpgradeCostReduction, 10),
              static_cast<double>(static_cast<float>(M::GetValue(Kind::UpgradeCostReduction, 10))));
}

TEST(PrestigeUpgradesManagerTables, CatalogueAndLimits) {
    EXPECT_EQ(M::Names()[0], "Whispergrip, the Wanderer");
    EXPECT_EQ(M::Names()[16], "Dhalippus, the Mystic Consultant");
    EXPECT_EQ(M::Descriptions()[12], "+{X}% critical tap damage");
    EXPECT_EQ(M::DescriptionsGeneric()[16], "Gain more archeologoy fragments");
    // Kind 14 is the one with a limit, and 10 is also where its value table ends in the cases
    // above; the other kinds report -1.
    for (int k = 0; k < M::KindCount; ++k) {
        EXPECT_FALSE(M::Names()[k].empty());
        EXPECT_NE(M::Descriptions()[k].find("{X}"), std::string::npos) << k;
        EXPECT_EQ(M::GetMaxLevel(static_cast<Kind>(k)), k == 14 ? 10 : -1) << k;
    }
    // The hire prices after the discount, as the hiring panel charges them.
    const float hires[] = {1, 2, 4, 6, 11, 21, 42, 84, 175, 350, 525, 770, 1120, 1470, 1820};
    // The discounted cost is rounded up to a whole price, so a small change to a cost or to the
    // discount can move a price by one.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(std::ceil(M::SummonCosts()[i] * M::PriceDiscount), hires[i]) << i;
    }
    EXPECT_EQ(M::SummonCosts()[16], 4000.0f);
}

// The two saturating kinds tried here print two decimals, even for zero, while the linear ones
// print whole numbers. Starting gold is abbreviated: level 3 is worth 1000 and reads "1.00K".
TEST_F(PrestigeUpgradesManagerTest, DescriptionValues) {
    EXPECT_EQ(M::FormatValuesForDescription(Kind::UpgradeCostReduction, 10), "9.52");
    EXPECT_EQ(M::FormatValuesForDescription(Kind::SkillsCooldownReduction, 0), "0.00");
    EXPECT_EQ(M::FormatValuesForDescription(Kind::ActiveSkill3Duration, 4), "8");
    EXPECT_EQ(M::FormatValuesForDescription(Kind::CriticalDamage, 3), "45");
    EXPECT_EQ(M::FormatValuesForDescription(Kind::StartingGoldAfterPrestige, 3), "1.00K");
    EXPECT_EQ(M::FormatValuesForDescription(Kind::StartingGoldAfterPrestige, 10), "100.00M");
    // Two decimals follow the device's culture.
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    // The culture has to be set before the move, which leaves this pointer empty.
    // BossLifeReduction at level 10 has the same value as the first case, so just the decimal
    // separator differs.
    platform->SetCultureName("fr-FR");
    GetWorld().SetPlatform(std::move(platform));
    EXPECT_EQ(M::FormatValuesForDescription(Kind::BossLifeReduction, 10), "9,52");
}

TEST_F(PrestigeUpgradesManagerTest, CoefficientsFromTheRecordLevels) {
    ProgressGame& g = Progress::game();
    // The test writes indices up to 16 below, so a shorter list must stop it here.
    ASSERT_GE(g.UpgradesPrestige.size(), 17u);
    M::CalculateCoofs();
    // This reference is to the shared coefficients, so the second CalculateCoofs() below shows
    // through it without fetching them again.
    const PrestigeCoefficients& c = PrestigeCoefficients::Get();
    // A new record: every factor neutral, no crit bonus, no starting gold or level.
    EXPECT_EQ(c.PriceCostReductionCoof, 1.0f);
    EXPECT_EQ(c.BonusCritDamage, 0.0f);
    EXPECT_EQ(c.BonusTapDamage, 1.0f);
    EXPECT_EQ(c.StartingGoldAfterPrestige, 0.0f);
    EXPECT_EQ(c.StartingLevelAfterPrestige, 0);
    EXPECT_EQ(c.BonusPrestigePoints, 1.0);
    EXPECT_EQ(c.ActiveSkill1BonusTime, 0.0f);

    // A different level for each kind makes a coefficient taken from the wrong index show up as a
    // wrong number.
    for (int k = 0; k < M::KindCount; ++k) {
        g.UpgradesPrestige[k] = k + 1;
    }
    g.UpgradesPrestige[14] = 25;
    M::CalculateCoofs();
    // The value is narrowed to float before the percentage is applied, in the same order as the
    // expected result needs for exact equality.
    const float v0 = static_cast<float>(M::GetValue(Kind::UpgradeCostReduction, 1));
    EXPECT_EQ(c.PriceCostReductionCoof, 1.0f - 0.01f * v0);
    const float v1 = static_cast<float>(M::GetValue(Kind::SkillsCooldownReduction, 2));
    EXPECT_EQ(c.SkillsCooldownReductionCoof, 1.0f - 0.01f * v1);
    EXPECT_EQ(c.ActiveSkill1BonusTime, 6.0f);
    EXPECT_EQ(c.ActiveSkill6BonusTime, 16.0f);
    const float v8 = static_cast<float>(M::GetValue(Kind::BossLifeReduction, 9));
    EXPECT_EQ(c.BossLifeReductionCoof, 1.0f - 0.01f * v8);
    // Percentages are added to 1: IdleGold is at level 10, worth 200, which gives 1 + 2 = 3, and
    // IdleDPS at level 11 is worth 220, which gives 3.2.
    EXPECT_EQ(c.BonusIdleGold, 3.0f);
    EXPECT_EQ(c.BonusIdleDPS, 3.2f);
    EXPECT_EQ(c.BonusGold, 1.6f);
    // The critical bonus has no 1 added: level 13 is worth 195 and gives 1.95, whereas tap damage
    // at level 14 is worth 280 and gives 3.8.
    EXPECT_EQ(c.BonusCritDamage, 1.95f);
    EXPECT_EQ(c.BonusTapDamage, 3.8f);
    // The stored starting-gold level is set back to its maximum before it counts.
    EXPECT_EQ(g.UpgradesPrestige[14], 10);
    EXPECT_EQ(c.StartingGoldAfterPrestige, 100000000.0f);
    EXPECT_EQ(c.StartingLevelAfterPrestige, 16);
    EXPECT_DOUBLE_EQ(c.BonusPrestigePoints, 1.51);
}

TEST(PrestigeUpgradesManagerTables, ShortLevelListReadsMissingKindsAsUnhired) {
    PrestigeCoefficients c;
    // The list ends at index 12, so kinds 13 to 16 have no entry and count as level 0. Kind 12 at
    // level 2 is worth 30, hence 0.3. This overload fills the object it is given.
    M::CalculateCoofs(std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, c);
    EXPECT_EQ(c.BonusCritDamage, 0.3f);
    EXPECT_EQ(c.BonusTapDamage, 1.0f);
    EXPECT_EQ(c.StartingLevelAfterPrestige, 0);
}
