/*
 * Runs game time forward in the level scene to see when the gem and gold gift buttons appear, what
 * their popups offer and what a choice adds to the record. Load fills in the record first and then
 * loads the scene; Run moves time on, and the tests press a gift button and then a reward. Due
 * times are checked from both sides, with the button absent shortly before and present shortly
 * after.
 */
#include <gtest/gtest.h>

#include <string>

#include "hud/UI.h"
#include "mining/Game.h"
#include "mining/GameSettings.h"
#include "support/LevelSceneFixture.h"

namespace {

class GiftsSceneTest : public LevelSceneFixture {
protected:
    // A coarse step keeps the long waits cheap: ten minutes take about 6000 steps.
    static constexpr float Step = 0.1f;
    // Upgrades 2 to 6 at level 40 lift the DPS over the 25 that the gold gift needs. With
    // tutorialDone false the lessons stop at step 6, one short of the step that lets gifts appear.
    void Load(bool tutorialDone = true, bool diggers = true) {
        if (diggers) {
            for (int i = 2; i <= 6; ++i) {
                Record().Upgrades[static_cast<std::size_t>(i)] = 40;
            }
        }
        if (tutorialDone) {
            LoadLevel();
        } else {
            Record().TutorialStep = 6;
            LoadLevelWithLessonsOpen();
        }
    }
    void Run(double seconds) { RunSeconds(seconds, Step); }
};

TEST_F(GiftsSceneTest, TheFirstGemGiftComesAfterThreeMinutesAndTheNextSevenToEightAfterUse) {
    Load();
    Run(179.0);
    EXPECT_FALSE(Shown("HUD/ObjButtonGiftGems"));
    // Together with the 179 seconds above this makes 180.2, just past three minutes.
    Run(1.2);
    ASSERT_TRUE(Shown("HUD/ObjButtonGiftGems"));
    ASSERT_TRUE(Press("HUD/ObjButtonGiftGems"));
    EXPECT_FALSE(Shown("HUD/ObjButtonGiftGems"));
    ASSERT_TRUE(Shown("GiftGems"));
    EXPECT_EQ(TextOf("GiftGems/Box/ButtonReward1/TextReward1"), "5");
    EXPECT_EQ(TextOf("GiftGems/Box/ButtonReward2/TextReward2"), "25");
    ASSERT_TRUE(Press("GiftGems/Box/ButtonReward1"));
    EXPECT_FALSE(Shown("GiftGems"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 5.0);
    EXPECT_EQ(Record().PremiumMoneyEarned, 5);
    // Waiting on the popup took no time here; the next button is 7 to 8 minutes away.
    Run(419.0);
    EXPECT_FALSE(Shown("HUD/ObjButtonGiftGems"));
    // 419 and 61 make 480 seconds, the far end of the range, so the button must be there whichever
    // wait was chosen.
    Run(61.0);
    EXPECT_TRUE(Shown("HUD/ObjButtonGiftGems"));
}

TEST_F(GiftsSceneTest, EveryGemPopupOffersAndGrantsTwentyFive) {
    Load();
    const int ads = Record().AdsWatchedTotal;
    for (int popup = 1; popup <= 5; ++popup) {
        SCOPED_TRACE(popup);
        // Just past three minutes for the first button, and just past the longest wait of eight
        // for the later ones.
        Run(popup == 1 ? 181.0 : 481.0);
        ASSERT_TRUE(Press("HUD/ObjButtonGiftGems"));
        EXPECT_EQ(TextOf("GiftGems/Box/ButtonReward2/TextReward2"), "25");
        ASSERT_TRUE(Press("GiftGems/Box/ButtonReward2"));
        EXPECT_EQ(Record().PremiumMoneyValue(), 25.0 * popup);
    }
    // The second reward counts as a watched ad each time, and five times 25 gems make 125.
    EXPECT_EQ(Record().AdsWatchedTotal, ads + 5);
    EXPECT_EQ(Record().PremiumMoneyEarned, 125);
}

TEST_F(GiftsSceneTest, NoGiftBeforeTheOpeningLessons) {
    Load(false);
    // Far longer than the first wait, so only the unfinished lessons hold the buttons back.
    Run(600.0);
    EXPECT_FALSE(Shown("HUD/ObjButtonGiftGems"));
    EXPECT_FALSE(Shown("HUD/ObjButtonGift"));
    Record().TutorialStep = 7;
    RunFrames(2);
    // Two frames are enough, so the waiting time had already run out during the lessons.
    EXPECT_TRUE(Shown("HUD/ObjButtonGiftGems"));
}

TEST_F(GiftsSceneTest, NoGoldGiftBelow25DPS) {
    Load(true, false);
    ASSERT_LT(Game::Instance()->DPS(), 25.0);
    Run(11 * 60.0);
    EXPECT_FALSE(Shown("HUD/ObjButtonGift"));
}

TEST_F(GiftsSceneTest, TheGoldGiftPaysTheAmountsShownWhenItOpened) {
    StopAutomaticTaps();
    Load();
    ASSERT_GE(Game::Instance()->DPS(), 25.0);
    Run(4 * 60.0 - 1.0);
    EXPECT_FALSE(Shown("HUD/ObjButtonGift"));
    // Brings the total from 239 to 300.2 seconds, so the first gold gift falls between four and
    // five minutes.
    Run(61.2);
    ASSERT_TRUE(Shown("HUD/ObjButtonGift"));
    ASSERT_TRUE(Press("HUD/ObjButtonGift"));
    ASSERT_TRUE(Shown("GiftGold"));
    // The expected amounts come from the same formula as offline earnings, for 300 and 1800
    // seconds, worked out while the popup is open.
    const auto in = Game::Instance()->Inputs(true);
    const double small = GameSettings::GetOfflineEarnings(300.0f, in);
    const double large = GameSettings::GetOfflineEarnings(1800.0f, in);
    EXPECT_EQ(TextOf("GiftGold/Box/ButtonReward1/TextReward1"), "+" + UI::FormatNumber(small, UI::Notation::Simple));
    EXPECT_EQ(TextOf("GiftGold/Box/ButtonReward2/TextReward2"), "+" + UI::FormatNumber(large, UI::Notation::Simple));
    // Read before the press, because the reward is added to both the money in hand and the total
    // ever earned.
    const double gold = Record().MoneyValue();
    const double earned = Record().AllMoneyGot;
    ASSERT_TRUE(Press("GiftGold/Box/ButtonReward2"));
    EXPECT_EQ(Record().MoneyValue(), gold + large);
    EXPECT_EQ(Record().AllMoneyGot, earned + large);
    EXPECT_FALSE(Shown("GiftGold"));
}

} // namespace
