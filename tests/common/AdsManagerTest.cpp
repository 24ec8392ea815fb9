/*
 * Exercises rewarded ads through the manager and through the boosters that ask for them. In these
 * tests a grant is reported inside the request itself, and the total of watched ads in the shared
 * progress rises after the callback returns.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "mining/BoosterType.h"
#include "mining/Game.h"
#include "mining/GameBuilder.h"
#include "progress/Progress.h"
#include "common/AdsManager.h"
#include "support/GameWorldFixture.h"

namespace {

class AdsManagerTest : public GameWorldFixture {
protected:
    AdsManagerTest() {
        // The empty scene gives the booster test an active root to build the game under.
        GetWorld().Scenes().RegisterScene("Empty", [](engine::SceneObject&) {});
        GetWorld().Scenes().LoadSceneNow("Empty");
    }
};

TEST_F(AdsManagerTest, AGrantIsReportedAtOnceAndCountedAfterTheCallback) {
    auto& game = Progress::game();
    game.AdsWatchedTotal = 14;
    int calls = 0;
    AdsManager::Instance()->ShowRewarded([&](bool success) {
        ++calls;
        EXPECT_TRUE(success);
        EXPECT_EQ(Progress::game().AdsWatchedTotal, 14); // the reward sees the count before this grant
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(game.AdsWatchedTotal, 15);
    // A request without a reward still counts; the counter never wraps.
    AdsManager::Instance()->ShowRewarded(nullptr);
    EXPECT_EQ(game.AdsWatchedTotal, 16);
    // Starting at the largest value shows that the count stays at its limit, since adding one to
    // it would overflow a signed integer.
    game.AdsWatchedTotal = INT32_MAX;
    AdsManager::Instance()->ShowRewarded(nullptr);
    EXPECT_EQ(game.AdsWatchedTotal, INT32_MAX);
}

TEST_F(AdsManagerTest, TheManagerSurvivesSceneLoads) {
    AdsManager* first = AdsManager::Instance();
    GetWorld().Scenes().LoadSceneNow("Empty");
    RunFrames(1);
    EXPECT_EQ(AdsManager::Instance(), first);
}

TEST_F(AdsManagerTest, TwoQuickBoosterPressesGrantTwiceAndRestartTheTimer) {
    Game& game = *GameBuilder::Build(GetWorld().Scenes().ActiveRoot()).GetComponent<Game>();
    game.UseBoost(BoosterType::Money);
    // Keeps the first start time, because the second press overwrites it. The two seconds between
    // the presses make the later time differ.
    const auto first = game.TimeStartBoostGold;
    RunSeconds(2.0);
    game.UseBoost(BoosterType::Money);
    EXPECT_TRUE(game.IsBoostGold);
    EXPECT_GT(game.TimeStartBoostGold, first);
    EXPECT_EQ(Progress::game().AdsWatchedTotal, 2);
    // A value outside the boosters asks for no offer.
    game.UseBoost(static_cast<BoosterType>(0));
    EXPECT_EQ(Progress::game().AdsWatchedTotal, 2);
}

} // namespace
