/*
 * Visits the shop and the settings panel and checks which free gem offers are shown, what they pay
 * into the record and which links they open. The fixture sets the links, loads the level and opens
 * the shop, so each test starts with the shop panel up. Time comes from the test's own clock,
 * which lets the ten-minute wait be run through and checked to the second. The platform is
 * headless and only records the opened addresses.
 */
#include <gtest/gtest.h>

#include "engine/platform/HeadlessPlatform.h"
#include "common/LinkSettings.h"
#include "progress/Progress.h"
#include "shop/ShopRules.h"
#include "support/LevelSceneFixture.h"

class ShopTest : public LevelSceneFixture {
protected:
    // The links and the tutorial flag are set before the level loads, so the scene starts with
    // them. The press uses EXPECT because ASSERT returns from the function, which a constructor
    // does not allow.
    ShopTest() {
        GetWorld().State<LinkSettings>().StorePageUrl = "https://deepdig.example/store";
        GetWorld().State<LinkSettings>().CommunityInviteUrl = "https://deepdig.example/community";
        Record().DoneTutShop = true;
        LoadLevel();
        EXPECT_TRUE(Press("BottomBar/ButtonShop"));
    }
};

TEST_F(ShopTest, AFirstVisitOffersEverythingAndTheOneTimeBlockGoesOnceBothAreTaken) {
    EXPECT_TRUE(Shown("PanelShop/Body/ObjFreeGems"));
    EXPECT_TRUE(Shown("ObjFreeGems/ObjRate"));
    EXPECT_TRUE(Shown("ObjFreeGems/ObjDiscord"));
    EXPECT_EQ(TextOf("ObjRate/Text"), "Rate game and get <color=#FFE900>25</color> free diamonds");
    EXPECT_EQ(TextOf("ObjDiscord/Text"), "Join our discord for <color=#FFE900>25</color> free diamonds");
    // The empty time of the record lies far in the past: the free gems wait at the first visit.
    EXPECT_TRUE(Shown("ButtonVideoAd/ObjVideoAdAvailable"));
    EXPECT_EQ(TextOf("ObjVideoAdAvailable/TextRewardFreeGems2"),
              "Watch quick ad for <color=#FFE900>25</color> free diamonds");

    // One press hides the offer, pays 25 gems and opens the store page. The surrounding block
    // stays, since the other offer is still open.
    ASSERT_TRUE(Press("ObjRate/ButtonRate"));
    EXPECT_FALSE(Shown("ObjFreeGems/ObjRate"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 25);
    EXPECT_EQ(Record().PremiumMoneyEarned, 25);
    EXPECT_TRUE(Record().IsRateShop);
    EXPECT_EQ(GetPlatform().OpenedUrls.back(), "https://deepdig.example/store");
    EXPECT_TRUE(Shown("PanelShop/Body/ObjFreeGems"));

    ASSERT_TRUE(Press("ObjDiscord/ButtonDiscord"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 50);
    EXPECT_EQ(GetPlatform().OpenedUrls.back(), "https://deepdig.example/community");
    // The block is checked after the shop has been closed and opened again, not right after the
    // second offer is taken.
    ASSERT_TRUE(Press("PanelShop/ButtonClose"));
    ASSERT_TRUE(Press("BottomBar/ButtonShop"));
    EXPECT_FALSE(Shown("PanelShop/Body/ObjFreeGems"));
}

TEST_F(ShopTest, FreeGemsComeBackTenMinutesAfterTheyWereTaken) {
    // Read before the press, and later compared exactly with the time in the record, so nothing
    // may advance the clock in between.
    const engine::DateTime taken = GetClock().Now();
    ASSERT_TRUE(Press("ObjVideoAd/ButtonVideoAd"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 25);
    EXPECT_EQ(Record().AdsWatchedTotal, 1);
    EXPECT_EQ(Record().TimeShopGemsRewardUsed, taken);
    EXPECT_FALSE(Press("ObjVideoAd/ButtonVideoAd"));
    // Thirty frames move the clock on a little, enough for the timer to drop from ten minutes to
    // 09:59.
    RunFrames(30);
    EXPECT_TRUE(Shown("ButtonVideoAd/ObjVideoAdUnavailable"));
    EXPECT_EQ(TextOf("ObjVideoAdUnavailable/TextVideoAdTimer"), "new in:\n09:59");
    EXPECT_EQ(LogLinesWith("AD_Shop_Money").size(), 1u);

    struct Case {
        double SecondsAfter;
        bool Available;
    };
    // The limit is inclusive: at 599 s the gems are still locked, at exactly 600 s they are free.
    // One second after taking them 599 s are left, which is 9 minutes and 59 seconds.
    for (const Case& c : {Case{599.0, false}, Case{600.0, true}, Case{3600.0, true}}) {
        EXPECT_EQ(ShopRules::FreeGemsAvailable(taken.AddSeconds(c.SecondsAfter)), c.Available) << c.SecondsAfter;
    }
    const engine::TimeSpan left = ShopRules::FreeGemsLeft(taken.AddSeconds(1.0));
    EXPECT_EQ(left.Minutes(), 9);
    EXPECT_EQ(left.Seconds(), 59);
    // Comes on top of the thirty frames above, so the clock is past the limit when the button is
    // pressed again.
    RunSeconds(600.0);
    EXPECT_TRUE(Shown("ButtonVideoAd/ObjVideoAdAvailable"));
    ASSERT_TRUE(Press("ObjVideoAd/ButtonVideoAd"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 50);
}

TEST_F(ShopTest, TheCommunityButtonLosesItsBadgeOnItsFirstPressAndAlwaysOpensTheInvite) {
    ASSERT_TRUE(Press("PanelShop/ButtonClose"));
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    EXPECT_TRUE(Shown("ButtonDiscord/ObjReward"));
    ASSERT_TRUE(Press("PanelSettings/ButtonDiscord"));
    EXPECT_FALSE(Shown("ButtonDiscord/ObjReward"));
    EXPECT_TRUE(Record().IsDiscordReward);
    // Unlike the shop's own offer, this button pays no gems; its first press only sets the flag
    // and removes the badge.
    EXPECT_EQ(Record().PremiumMoneyValue(), 0);
    ASSERT_TRUE(Press("PanelSettings/ButtonDiscord"));
    EXPECT_EQ(GetPlatform().OpenedUrls.size(), 2u);
    // Without an invite the button is not offered at all.
    ASSERT_TRUE(Press("PanelSettings/ButtonClose"));
    // The link is cleared while the panel is closed, and the button is looked at only after
    // opening it again.
    GetWorld().State<LinkSettings>().CommunityInviteUrl.clear();
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    EXPECT_FALSE(Shown("PanelSettings/ButtonDiscord"));
}
