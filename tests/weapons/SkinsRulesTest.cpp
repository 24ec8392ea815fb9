/*
 * Checks how character and pickaxe skins are owned, bought and activated, and how forging raises a
 * pickaxe's bonuses. The tests change the shared ProgressGame and read the outcome there or in
 * SkinFactors, which is derived from the active pickaxe and its forge level. After a direct edit
 * of the record, RecalculateSkins must run before the factors are read; a successful forge try
 * refreshes them itself. Forge tests pass the time in and roll on the world's gameplay stream. The
 * last test follows the prestige factor on into the boss reward formula.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/FeatureHooks.h"
#include "engine/random/Random.h"
#include "engine/random/RandomStream.h"
#include "mining/GameSettings.h"
#include "mining/MiningInputs.h"
#include "mining/SkinFactors.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"
#include "weapons/PickaxeForge.h"
#include "weapons/SkinsManager.h"
#include "weapons/WeaponFactors.h"

namespace {

using SM = SkinsManager;

class SkinsRulesTest : public GameWorldFixture {
protected:
    ProgressGame& Game() { return Progress::game(); }
    engine::DateTime Now() { return engine::DateTime(2026, 12, 23, 12, 0, 0); }
};

TEST_F(SkinsRulesTest, ANewRecordOwnsTheStartingSkinsWithTheFirstOfEachActive) {
    for (int i = 0; i < SM::CharacterCount; ++i) {
        // Characters 0, 11 and 18 are owned from the start although nothing was bought; the
        // ownership query adds them on top of the stored flags.
        EXPECT_EQ(SM::OwnsCharacter(Game(), i), i == 0 || i == 11 || i == 18) << i;
    }
    for (int i = 0; i < SM::PickaxeCount; ++i) {
        EXPECT_EQ(SM::OwnsPickaxe(Game(), i), i == 0 || i == 5) << i;
    }
    EXPECT_EQ(Game().ActiveCharacterSkin, 0);
    EXPECT_EQ(Game().ActivePickaxeSkin, 0);
    // The record itself is untouched: only entry 0 is written.
    EXPECT_FALSE(Game().CharacterSkins[11]);
    // Ids such as 20 and -1 are answered with false, so callers may ask about them.
    EXPECT_FALSE(SM::OwnsCharacter(Game(), 20));
    EXPECT_FALSE(SM::OwnsCharacter(Game(), -1));
}

TEST_F(SkinsRulesTest, BuyingCopWith500GemsOwnsAndActivatesIt) {
    // One gem below the price: the purchase reports Nothing and the skin stays unowned.
    Game().SetPremiumMoneyValue(499);
    EXPECT_FALSE(SM::CanBuyCharacter(Game(), 9));
    EXPECT_EQ(SM::BuyCharacter(Game(), 9), SM::BuyResult::Nothing);
    Game().SetPremiumMoneyValue(500);
    EXPECT_EQ(SM::BuyCharacter(Game(), 9), SM::BuyResult::Bought);
    EXPECT_EQ(Game().PremiumMoneyValue(), 0);
    // Gems paid for a skin are added to the spent total, unlike gems paid for weapon levels.
    EXPECT_EQ(Game().PremiumMoneySpent, 500);
    EXPECT_TRUE(Game().CharacterSkins[9]);
    EXPECT_EQ(Game().ActiveCharacterSkin, 9);
    // Owned skins are not sold twice.
    Game().SetPremiumMoneyValue(500);
    EXPECT_EQ(SM::BuyCharacter(Game(), 9), SM::BuyResult::Nothing);
    EXPECT_EQ(Game().PremiumMoneyValue(), 500);
}

TEST_F(SkinsRulesTest, ThePromoSkinLeadsToTheSettingsAndEventSkinsTakeTheirEventsCurrency) {
    // Far more gems than any price here, so a refusal below cannot come from a lack of gems.
    Game().SetPremiumMoneyValue(1e12);
    // CanBuyCharacter is true for this skin, yet buying it only answers OpenSettings and grants
    // nothing. A caller must therefore look at the BuyResult and not take a true here as a sale.
    EXPECT_TRUE(SM::CanBuyCharacter(Game(), 4));
    EXPECT_EQ(SM::BuyCharacter(Game(), 4), SM::BuyResult::OpenSettings);
    EXPECT_FALSE(SM::OwnsCharacter(Game(), 4));

    // The Easter Bunny costs 75 eggs; gems do not buy it.
    EXPECT_FALSE(SM::CanBuyCharacter(Game(), 19));
    EXPECT_EQ(SM::BuyCharacter(Game(), 19), SM::BuyResult::Nothing);
    Game().EventCurrencyEaster = 75;
    EXPECT_TRUE(SM::CanBuyCharacter(Game(), 19));
    EXPECT_EQ(SM::BuyCharacter(Game(), 19), SM::BuyResult::Bought);
    EXPECT_EQ(Game().EventCurrencyEaster, 0);
    EXPECT_EQ(Game().PremiumMoneyValue(), 1e12);
    EXPECT_EQ(Game().ActiveCharacterSkin, 19);

    // The elf takes 50 candies, not eggs.
    Game().EventCurrencyEaster = 100;
    Game().EventCurrencyNewYear = 49;
    EXPECT_EQ(SM::BuyCharacter(Game(), 12), SM::BuyResult::Nothing);
    Game().EventCurrencyNewYear = 50;
    EXPECT_EQ(SM::BuyCharacter(Game(), 12), SM::BuyResult::Bought);
    EXPECT_EQ(Game().EventCurrencyNewYear, 0);
    EXPECT_EQ(Game().EventCurrencyEaster, 100);
}

TEST_F(SkinsRulesTest, EventRunningAsksTheEventsRule) {
    // With no rule installed the answer is false. Installing the Easter rule must not switch on
    // the New Year event.
    EXPECT_FALSE(SM::EventRunning(TimedEventType::Easter));
    auto easter = FeatureHooks::Get().EasterEventRunning.Install([] { return true; });
    EXPECT_TRUE(SM::EventRunning(TimedEventType::Easter));
    EXPECT_FALSE(SM::EventRunning(TimedEventType::NewYear));
}

TEST_F(SkinsRulesTest, ActivatingNeedsOwnership) {
    // Character 5 was never bought, while 18 is a starting skin and can be activated without a
    // purchase. Pickaxes 6 and 5 repeat the same pair of cases.
    EXPECT_FALSE(SM::ActivateCharacter(Game(), 5));
    EXPECT_TRUE(SM::ActivateCharacter(Game(), 18));
    EXPECT_EQ(Game().ActiveCharacterSkin, 18);
    EXPECT_FALSE(SM::ActivatePickaxe(Game(), 6));
    EXPECT_TRUE(SM::ActivatePickaxe(Game(), 5));
    EXPECT_EQ(Game().ActivePickaxeSkin, 5);
}

TEST_F(SkinsRulesTest, PickaxeMultipliersAndDescriptions) {
    struct Case {
        int Skin;
        int Level;
        float Multiplier;
        const char* Description;
    };
    // The text shows the multiplier less one as a percentage: 11.0 reads as 1000%. Skin 6 gains
    // 1.25 from level 19 to 20, but only 2.5 over the ten levels from 20 to 30, so reaching 20
    // carries an extra jump; LevelTier also changes there. A skin with no bonus at all has an
    // empty description.
    const Case cases[] = {
        {0, 0, 1.0f, ""},
        {0, 1, 1.05f, "+ 5% DPS"},
        {6, 20, 11.0f, "+ 1000% DPS\n+ 5 auto clicks / second\n+ 15% dps to tap damage\n+ 25% prestige points gain"},
        {6, 19, 9.75f, "+ 875% DPS\n+ 5 auto clicks / second\n+ 15% dps to tap damage\n+ 25% prestige points gain"},
        {1, 0, 1.75f, "+ 75% DPS\n+ 1% dps to tap damage"},
        {5, 30, 11.5f, "+ 1050% DPS\n+ 10 auto clicks / second\n+ 10% dps to tap damage"},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SM::DpsMultiplier(c.Skin, c.Level), c.Multiplier) << c.Skin << "+" << c.Level;
        EXPECT_EQ(SM::Description(c.Skin, c.Level), c.Description) << c.Skin << "+" << c.Level;
    }
}

TEST_F(SkinsRulesTest, FactorsFollowTheActivePickaxeAndItsForgeLevel) {
    SM::RecalculateSkins();
    // The reference is taken once and read after each rebuild, which works because
    // RecalculateSkins updates the same object in place.
    const SkinFactors& f = SkinFactors::Get();
    // Neutral means 1 for the factors that multiply and 0 for those that are added.
    EXPECT_EQ(f.DPS_MULTIPLIER_PICKAXE_SKIN, 1.0f);
    EXPECT_EQ(f.AUTOCLICKER_COUNT_PICKAXE_SKIN, 0);
    EXPECT_EQ(f.DPS_TAP_PICKAXE_SKIN, 0.0f);
    EXPECT_EQ(f.PRESTIGE_POINTS_PICKAXE_SKIN, 1.0f);
    Game().SetPremiumMoneyValue(10000);
    ASSERT_TRUE(SM::BuyPickaxe(Game(), 6));
    // The level is written straight into the record, so the factors are stale until the next
    // RecalculateSkins.
    Game().PickaxSkinsUpgradeLevels[6] = 20;
    SM::RecalculateSkins();
    EXPECT_FLOAT_EQ(f.DPS_MULTIPLIER_PICKAXE_SKIN, 11.0f);
    EXPECT_EQ(f.AUTOCLICKER_COUNT_PICKAXE_SKIN, 5);
    EXPECT_FLOAT_EQ(f.DPS_TAP_PICKAXE_SKIN, 0.15f);
    EXPECT_FLOAT_EQ(f.PRESTIGE_POINTS_PICKAXE_SKIN, 1.25f);
    // The five clicks of the pickaxe must not leak into the field kept for character skins.
    EXPECT_EQ(f.AUTOCLICKER_COUNT_CHARACTER_SKIN, 0);
    // A damaged forge level reads within 0..30.
    Game().PickaxSkinsUpgradeLevels[6] = 1000;
    SM::RecalculateSkins();
    // Level 1000 counts as 30, which gives 5 + 7.5 + 1 = 13.5.
    EXPECT_FLOAT_EQ(f.DPS_MULTIPLIER_PICKAXE_SKIN, 5.0f + 0.25f * 30 + 1.0f);
    // An active skin outside the table is neutral.
    Game().ActivePickaxeSkin = 42;
    SM::RecalculateSkins();
    EXPECT_EQ(f.DPS_MULTIPLIER_PICKAXE_SKIN, 1.0f);
}

TEST_F(SkinsRulesTest, BuyingAPickaxeNeedsItsPrice) {
    // The price is 125, so 124 is refused. Unlike BuyCharacter, the result is a plain bool.
    Game().SetPremiumMoneyValue(124);
    EXPECT_FALSE(SM::BuyPickaxe(Game(), 1));
    Game().SetPremiumMoneyValue(125);
    EXPECT_TRUE(SM::BuyPickaxe(Game(), 1));
    EXPECT_EQ(Game().PremiumMoneySpent, 125);
    EXPECT_EQ(Game().ActivePickaxeSkin, 1);
    // Starting skins are never for sale.
    EXPECT_FALSE(SM::BuyPickaxe(Game(), 5));
}

TEST_F(SkinsRulesTest, ForgeChancesAndTexts) {
    EXPECT_EQ(PickaxeForge::ChanceText(0), "Upgrade chance: 100%");
    EXPECT_EQ(PickaxeForge::ChanceText(4), "Upgrade chance: 45%");
    EXPECT_EQ(PickaxeForge::ChanceText(29), "Upgrade chance: 0.5%");
    // The last level has no chance at all, as there is nothing above it to reach.
    EXPECT_EQ(PickaxeForge::SuccessForgeChance(30), 0.0f);
    EXPECT_EQ(PickaxeForge::Description(0, 0), "+ 0% DPS<color=green> (+ 5%)</color>");
    // The green part is the gain of the next level: 1000% at level 20 less 875% at level 19 is
    // 125%. At level 30 no level follows, so that part is left out.
    EXPECT_EQ(PickaxeForge::Description(6, 19),
              "+ 875% DPS<color=green> (+ 125%)</color>\n+ 5 auto clicks / second\n+ 15% dps to tap damage"
              "\n+ 25% prestige points gain");
    EXPECT_EQ(PickaxeForge::Description(5, 30), "+ 1050% DPS\n+ 10 auto clicks / second\n+ 10% dps to tap damage");
    // The pairs sit around the tier changes: level 4 is still tier 0 and 5 starts tier 1, 14 is
    // tier 2 and 15 starts tier 3. From 20 up to 30 the tier stays 4.
    const std::pair<int, int> tiers[] = {{0, 0}, {4, 0}, {5, 1}, {14, 2}, {15, 3}, {20, 4}, {30, 4}};
    for (auto [level, tier] : tiers) {
        EXPECT_EQ(PickaxeForge::LevelTier(level), tier) << level;
    }
}

TEST_F(SkinsRulesTest, ForgeTriesAreSpacedAndLevelZeroAlwaysSucceeds) {
    auto& random = GetWorld().GetRandom().Gameplay;
    const engine::DateTime now = Now();
    // Only owned skins are forged.
    EXPECT_EQ(PickaxeForge::Try(Game(), 6, random, now), PickaxeForge::TryResult::NotAllowed);
    // At level 0 the chance is 100%, so this result does not depend on the roll.
    EXPECT_EQ(PickaxeForge::Try(Game(), 0, random, now), PickaxeForge::TryResult::Success);
    EXPECT_EQ(Game().PickaxSkinsUpgradeLevels[0], 1);
    // No RecalculateSkins call is needed here, because a successful try rebuilds the factors
    // itself.
    EXPECT_FLOAT_EQ(SkinFactors::Get().DPS_MULTIPLIER_PICKAXE_SKIN, 1.05f);
    // The next try waits its interval.
    EXPECT_FALSE(PickaxeForge::CanTry(Game(), 0, now.AddHours(1.99)));
    EXPECT_EQ(PickaxeForge::Try(Game(), 0, random, now.AddMinutes(5)), PickaxeForge::TryResult::NotAllowed);
    // The wait is counted from the last try and not from the moment of asking, so five minutes
    // later the answer is still two hours after the try.
    EXPECT_EQ(PickaxeForge::NextTryAt(Game(), now.AddMinutes(5)), now.AddHours(PickaxeForge::TryIntervalHours));
    EXPECT_TRUE(PickaxeForge::CanTry(Game(), 0, now.AddHours(PickaxeForge::TryIntervalHours)));
    // A clock turned back a year waits no more than one interval.
    EXPECT_EQ(PickaxeForge::NextTryAt(Game(), now.AddDays(-365)), now.AddDays(-365).AddHours(2));
    // At the maximum no try is possible.
    Game().PickaxSkinsUpgradeLevels[5] = 30;
    // A day later the interval is long over, so it is the level alone that refuses.
    EXPECT_FALSE(PickaxeForge::CanTry(Game(), 5, now.AddDays(1)));
}

TEST_F(SkinsRulesTest, AHighLevelTryFailsWithoutChangingTheLevel) {
    auto& random = GetWorld().GetRandom().Gameplay;
    Game().PickaxSkinsUpgradeLevels[5] = 29;
    int fails = 0;
    for (int i = 0; i < 20; ++i) {
        // Clears the time of the last try. Otherwise each try after the first would fall within
        // the interval and return NotAllowed instead of rolling.
        Game().TimeForgeTried = engine::DateTime::MinValue();
        if (PickaxeForge::Try(Game(), 5, random, Now()) == PickaxeForge::TryResult::Fail) {
            ++fails;
            EXPECT_EQ(Game().PickaxSkinsUpgradeLevels[5], 29);
        }
    }
    // The chance at level 29 is 0.5%, so nearly all tries fail. A success would lift the level to
    // 30, where further tries are refused and no longer counted, so the limit is set below 20.
    EXPECT_GE(fails, 15);
}

} // namespace

namespace {

// The pickaxe's advertised prestige gain reaches the points a boss pays.
TEST_F(SkinsRulesTest, ThePickaxePrestigeFactorRaisesBossPoints) {
    // Only PickaxePrestigePoints differs between the two calls, so any change in the points comes
    // from it.
    MiningInputs in;
    in.Level = 500;
    const double plain = GameSettings::GetBossPrestigePoints(in, PrestigeCoefficients{}, WeaponFactors{});
    in.PickaxePrestigePoints = 1.25f;
    const double raised = GameSettings::GetBossPrestigePoints(in, PrestigeCoefficients{}, WeaponFactors{});
    // Guards the comparison below: if the plain reward were 0, a raised reward of 0 would pass as
    // well.
    EXPECT_GT(plain, 1.0);
    EXPECT_NEAR(raised, plain * 1.25, 1.0);
}

} // namespace
