/*
 * Plays the gem-spending panel in a loaded level: each test opens the panel, sets a gem balance,
 * presses buy buttons by their path and compares the panel's texts with the progress record. The
 * first test covers the two offers whose price depends on how many were bought, up to the point
 * where they sell out. The second covers offers that pay at once in gold or prestige points.
 * Prices and payments are also asked of the rules directly, so a wrong table can be told from a
 * wrong button.
 */
#include <gtest/gtest.h>

#include "common/kit/PriceButton.h"
#include "mining/GameSettings.h"
#include "progress/Progress.h"
#include "shop/GemRules.h"
#include "support/LevelSceneFixture.h"

class GemUseTest : public LevelSceneFixture {
protected:
    // Has to come first in a test, since the offers' buttons are pressed inside the panel it
    // opens. A failed ASSERT here leaves only this helper, and the test body goes on.
    void Open() {
        Record().DoneTutShop = true; // the gate opens the gems button
        LoadLevel();
        ASSERT_TRUE(Press("BottomBar/ButtonGemsUsage"));
    }
    // Writes the balance straight into the record. The tests run a frame afterwards so that the
    // panel can follow before it is read or pressed.
    void SetGems(double gems) { Record().SetPremiumMoneyValue(gems); }
};

TEST_F(GemUseTest, PacksAndMultipliersFollowTheirTablesAndTheExactBalanceBuys) {
    Open();
    EXPECT_EQ(TextOf("ObjAutoTap/TextDescription"), "Auto taps:\n0/sec");
    EXPECT_EQ(TextOf("ObjDamageMultiplier/TextDescription"), "Multiplier:\nx1");
    // One gem short of the first price of 1000: the price is still shown, but the press is refused
    // and nothing is counted as bought.
    SetGems(999);
    RunFrames(1);
    EXPECT_EQ(TextOf("ObjAutoTap/ButtonBuy/Text"), "1000");
    EXPECT_FALSE(Press("ObjAutoTap/ButtonBuy"));
    EXPECT_EQ(Record().AutoTapsBought, 0);
    SetGems(1000);
    RunFrames(1);
    ASSERT_TRUE(Press("ObjAutoTap/ButtonBuy"));
    EXPECT_EQ(Record().AutoTapsBought, 1);
    EXPECT_EQ(Record().PremiumMoneyValue(), 0);
    EXPECT_EQ(Record().PremiumMoneySpent, 1000);
    EXPECT_EQ(TextOf("ObjAutoTap/TextDescription"), "Auto taps:\n5/sec");

    // Covers two steps: the first costs 500 and leaves 1000 for the second. Each purchase doubles
    // the multiplier, and the text follows without a frame in between.
    SetGems(1500);
    RunFrames(1);
    ASSERT_TRUE(Press("ObjDamageMultiplier/ButtonBuy"));
    EXPECT_EQ(TextOf("ObjDamageMultiplier/TextDescription"), "Multiplier:\nx2");
    ASSERT_TRUE(Press("ObjDamageMultiplier/ButtonBuy"));
    EXPECT_EQ(TextOf("ObjDamageMultiplier/TextDescription"), "Multiplier:\nx4");
    EXPECT_EQ(Game::Instance()->GetGemsDamageMultiplier(), 4.0);

    // An empty optional means sold out. Auto taps have their last price at 31 bought and
    // multipliers at 38, so at 32 only the multiplier can still be had. A negative count is priced
    // like 0.
    struct Case {
        std::int32_t Bought;
        std::optional<std::int32_t> AutoTap;
        std::optional<std::int32_t> Multiplier;
    };
    for (const Case& c : {Case{0, 1000, 500}, Case{9, 30000, 15000}, Case{31, 30000, 30000}, Case{32, {}, 30000},
                          Case{38, {}, 30000}, Case{39, {}, {}}, Case{-4, 1000, 500}}) {
        Record().AutoTapsBought = c.Bought;
        Record().DamageMultiplierBought = c.Bought;
        EXPECT_EQ(GemRules::AutoTapPrice(), c.AutoTap) << c.Bought;
        EXPECT_EQ(GemRules::DamageMultiplierPrice(), c.Multiplier) << c.Bought;
    }
    // Past the end of its table an offer is sold out, whatever the balance.
    Record().AutoTapsBought = 32;
    SetGems(1e9);
    RunFrames(1);
    EXPECT_EQ(TextOf("ObjAutoTap/ButtonBuy/Text"), "Sold out");
    EXPECT_FALSE(Press("ObjAutoTap/ButtonBuy"));
    EXPECT_EQ(Record().AutoTapsBought, 32);
}

TEST_F(GemUseTest, TimeLapsesPayIdleGoldAndTheQuickEvacuationPaysHalfTheSum) {
    Open();
    SetGems(10000);
    RunFrames(1);
    const double before = Record().MoneyValue();
    // Taken before the purchase, because the comparison below is exact and needs the gold as it
    // stood at the press. The lapse itself costs 50 gems, from 10000 down to 9950.
    const double expected = GemRules::TimeLapseGold(1);
    ASSERT_TRUE(Press("ObjTimelapse1/ButtonBuy"));
    EXPECT_EQ(Record().MoneyValue(), before + expected);
    EXPECT_EQ(Record().PremiumMoneyValue(), 9950);
    // The gold goes past the mining loop: no earned-gold statistic counts it.
    EXPECT_EQ(Record().AllMoneyGot, 0);

    struct Case {
        std::int32_t TopScore;
        double Payment;
    };
    // The payment is half the sum, rounded up. At a top score of 25 the sum is 7, and 3.5 becomes
    // 4; level 25's own points join the sum only from a top score of 26.
    const double level25 = GameSettings::GetPrestigePointsForLevel(25);
    for (const Case& c : {Case{1, 4}, Case{25, 4}, Case{26, std::ceil((7 + level25) * 0.5)}}) {
        EXPECT_EQ(GameSettings::GetQuickEvacuation(c.TopScore, 1.0).Payment, c.Payment) << c.TopScore;
    }
    EXPECT_EQ(GameSettings::GetQuickEvacuation(25, 1.0).Sum, 7);

    Record().SetTopScoreValue(26);
    RunSeconds(0.6);
    const double points = Record().PrestigePointsValue();
    const std::int32_t level = Record().LevelValue();
    ASSERT_TRUE(Press("ObjQuickEvacuation/ButtonBuy"));
    EXPECT_EQ(Record().PrestigePointsValue(), points + std::ceil((7 + level25) * 0.5));
    // Nothing of the run is reset.
    EXPECT_EQ(Record().LevelValue(), level);
    RunSeconds(0.6);
    EXPECT_EQ(TextOf("ObjQuickEvacuation/TextDescription"),
              "Instantly get " + std::to_string(static_cast<int>(std::ceil((7 + level25) * 0.5))) +
                  " prestige points without resetting game");
}
