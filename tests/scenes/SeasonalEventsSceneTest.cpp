#include <gtest/gtest.h>

#include "engine/time/DateTime.h"
#include "engine/ui/CanvasGroup.h"
#include "rewards/EasterClickablesManager.h"
#include "rewards/ScreenClickableItem.h"
#include "support/LevelSceneFixture.h"

namespace {

using engine::DateTime;

constexpr const char* Egg = "EasterClickables/ScreenClickableItem";

class SeasonalEventsSceneTest : public LevelSceneFixture {
protected:
    static constexpr float Step = 0.1f;
    void LoadOn(DateTime date) {
        GetClock().SetNow(date);
        StopAutomaticTaps();
        LoadLevel();
    }
    double Holdings() {
        return Record().MoneyValue() + Record().PremiumMoneyValue() + Record().EventCurrencyEaster;
    }
};

TEST_F(SeasonalEventsSceneTest, OnTheLastDayOfEasterEggsComeAndPayOnceForTheFirstTap) {
    LoadOn(DateTime(2027, 5, 5, 12, 0, 0));
    EXPECT_TRUE(Obj("EasterClickables").GetComponent<EasterClickablesManager>()->IsActive);
    RunSeconds(299.0, Step);
    EXPECT_FALSE(Shown(Egg));
    RunSeconds(181.0, Step);
    ASSERT_TRUE(Shown(Egg));
    const double before = Holdings();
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
    RunSeconds(600.0, Step);
    EXPECT_FALSE(Shown(Egg));
}

} // namespace
