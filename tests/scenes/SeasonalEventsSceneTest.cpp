/*
 * Plays level scenes on chosen calendar dates and checks what the Easter and New Year events show,
 * count down and pay. A test prepares settings and saved currency, loads the level through LoadOn,
 * then moves game time with RunSeconds or RunFrames, presses objects by path and reads labels and
 * the save record. The clock matters twice: on loading, when the scene settles whether eggs come,
 * and later, when the countdown labels are written. That is why some tests set it again after
 * loading.
 */
#include <gtest/gtest.h>

#include "engine/time/DateTime.h"
#include "engine/ui/CanvasGroup.h"
#include "rewards/EasterClickablesManager.h"
#include "rewards/ScreenClickableItem.h"
#include "rewards/SeasonalSettings.h"
#include "support/LevelSceneFixture.h"

namespace {

using engine::DateTime;

constexpr const char* Egg = "EasterClickables/ScreenClickableItem";

class SeasonalEventsSceneTest : public LevelSceneFixture {
protected:
    static constexpr float Step = 0.1f;
    // The clock is set before the level loads because a date set afterwards no longer brings the
    // eggs back, as the test after Easter shows.
    void LoadOn(DateTime date) {
        GetClock().SetNow(date);
        StopAutomaticTaps();
        LoadLevel();
    }
    // An egg may pay money, gems or Easter currency, so the sum shows a payment without the test
    // knowing which one was drawn.
    double Holdings() { return Record().MoneyValue() + Record().PremiumMoneyValue() + Record().EventCurrencyEaster; }
};

TEST_F(SeasonalEventsSceneTest, OnTheLastDayOfEasterEggsComeAndPayOnceForTheFirstTap) {
    LoadOn(DateTime(2027, 5, 5, 12, 0, 0));
    EXPECT_TRUE(Obj("EasterClickables").GetComponent<EasterClickablesManager>()->IsActive);
    // 299 seconds stop just short of the five-minute minimum; 181 more make 480, the eight-minute
    // maximum, so the egg must be out whatever delay was drawn.
    RunSeconds(299.0, Step);
    EXPECT_FALSE(Shown(Egg));
    RunSeconds(181.0, Step);
    ASSERT_TRUE(Shown(Egg));
    const double before = Holdings();
    // Noted before the tap so that the changes can be compared: gems move both numbers alike, and
    // another currency leaves both differences at 0.
    const double premium = Record().PremiumMoneyValue();
    const int earned = Record().PremiumMoneyEarned;
    ASSERT_TRUE(Press(Egg));
    const double after = Holdings();
    EXPECT_GT(after, before);
    // A gem seen is a gem held.
    EXPECT_EQ(Record().PremiumMoneyValue() - premium, Record().PremiumMoneyEarned - earned);
    const int looks = Shown(std::string(Egg) + "/ObjMoney") + Shown(std::string(Egg) + "/ObjGems") +
                      Shown(std::string(Egg) + "/ObjEaster");
    EXPECT_EQ(looks, 1);
    // The fading egg pays nothing more.
    RunFrames(10);
    Press(Egg);
    EXPECT_EQ(Holdings(), after);
    EXPECT_LT(Obj(Egg).GetComponent<engine::CanvasGroup>()->Alpha, 1.0f);
    RunSeconds(1.6, Step);
    EXPECT_FALSE(Shown(Egg));
    // The next one comes five to eight minutes later.
    RunSeconds(299.0, Step);
    EXPECT_FALSE(Shown(Egg));
    RunSeconds(181.0, Step);
    EXPECT_TRUE(Shown(Egg));
}

TEST_F(SeasonalEventsSceneTest, AfterEasterTheEggsStayAwayForTheWholeScene) {
    LoadOn(DateTime(2027, 5, 6, 0, 0, 0));
    EXPECT_FALSE(Obj("EasterClickables").GetComponent<EasterClickablesManager>()->Enabled());
    // Even if the calendar comes round while the scene stays.
    GetClock().SetNow(DateTime(2027, 4, 10, 0, 0, 0));
    // Ten minutes outlast the longest wait of eight, so an egg still due would have appeared.
    RunSeconds(600.0, Step);
    EXPECT_FALSE(Shown(Egg));
}

TEST_F(SeasonalEventsSceneTest, TheNewYearRunsOnlyWhenTheSettingsTurnItOn) {
    // The same moment as in the next test, which sets NewYearEnabled; the date alone must not
    // bring out the button or the snow.
    LoadOn(DateTime(2026, 12, 23, 12, 0, 0));
    RunSeconds(0.6);
    EXPECT_FALSE(Shown("ObjButtonNewYearPanel"));
    EXPECT_FALSE(Shown("Snow"));
}

TEST_F(SeasonalEventsSceneTest, TheExchangerTurnsCandiesIntoGemsAndTheGiftPaysOnce) {
    SeasonalSettings::Get().NewYearEnabled = true;
    Record().EventCurrencyNewYear = 8;
    LoadOn(DateTime(2026, 12, 23, 12, 0, 0));
    RunSeconds(0.6);
    EXPECT_TRUE(Shown("Snow/ParticleSnow"));
    ASSERT_TRUE(Press("ObjButtonNewYearPanel"));
    ASSERT_TRUE(Shown("PanelNewYear/Body/NewYearExchanger"));
    // Half a second before noon, so that the next frame's countdowns read whole numbers.
    GetClock().SetNow(DateTime(2026, 12, 23, 11, 59, 59, 500));
    RunFrames(1);
    // Three candies make one gem: 8 candies give 2 gems, and the exchange below leaves 8 - 6 = 2
    // candies.
    EXPECT_EQ(TextOf("TextCountCandies"), "8");
    EXPECT_EQ(TextOf("TextCountGems"), "2");
    EXPECT_EQ(TextOf("PanelNewYear/Body/TextEventTimer"), "Time remaining: 28 Days 12:00:00");
    // The exchanger's countdown was written when the panel opened, a little after noon.
    EXPECT_EQ(TextOf("NewYearExchanger/TextTimer"), "Time remaining: 37 Days 11:59:59");
    ASSERT_TRUE(Press("ButtonExchangeAll"));
    EXPECT_EQ(Record().EventCurrencyNewYear, 2);
    EXPECT_EQ(Record().PremiumMoneyValue(), 2.0);
    EXPECT_EQ(TextOf("TextCountGems"), "0");
    EXPECT_FALSE(Usable("ButtonExchangeAll"));

    ASSERT_TRUE(Press("ButtonGift"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 102.0);
    EXPECT_TRUE(Record().NewYearGiftClaimed2022);
    EXPECT_FALSE(Shown("NewYearGift/Gift"));
    // Opened again: two candies are not worth the exchanger, and the gift has been taken.
    ASSERT_TRUE(Press("PanelNewYear/ButtonClose"));
    ASSERT_TRUE(Press("ObjButtonNewYearPanel"));
    EXPECT_FALSE(Shown("PanelNewYear/Body/NewYearExchanger"));
    EXPECT_FALSE(Shown("NewYearGift/Gift"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 102.0);
}

TEST_F(SeasonalEventsSceneTest, TheEasterPanelCountsToTheEndOfThisYearsWindow) {
    Record().SetLevelValue(10);
    Record().EventCurrencyEaster = 3;
    LoadOn(DateTime(2027, 4, 10, 12, 0, 0));
    RunSeconds(0.6);
    ASSERT_TRUE(Press("ObjInfoEaster"));
    GetClock().SetNow(DateTime(2027, 4, 10, 11, 59, 59, 500));
    RunFrames(1);
    // 25 days and 12 hours after noon on 10 April is 6 May 00:00, the very moment at which the
    // eggs stay away in the test above.
    EXPECT_EQ(TextOf("PanelEaster/Body/TextEventTimer"), "Time remaining: 25 Days 12:00:00");
    EXPECT_EQ(TextOf("PanelEaster/Body/EventCurrency/Text"), "3");
}

} // namespace
