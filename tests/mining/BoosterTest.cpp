/*
 * Checks the boosters of the level scene from the button press to the end of their time. A press
 * sets a flag and a start time in Game and counts a watched ad; later frames compare the start
 * with the clock, update the remaining time and clear the flag. The fixture cuts the clock loose
 * from the frames, so a test first sets the time with At and then runs a frame for the scene to
 * notice it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mining/Block.h"
#include "mining/BoosterRules.h"
#include "mining/Game.h"
#include "mining/GameSettings.h"
#include "mining/SkillsManager.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"
#include "support/GameWorldFixture.h"
#include "tutorial/TutorialProgress.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

// The scene runs on a clock that moves only when the test says, so that expiry falls on a chosen frame.
class BoosterTest : public GameWorldFixture {
protected:
    BoosterTest() {
        // From here RunFrames passes frame time to the scene but leaves the date and time alone.
        // Otherwise a frame would push the clock past the exact limits tested below.
        GetClock().SetFollowFrames(false);
        // High enough that one tap never breaks the block.
        Progress::game().SetLevelValue(120);
        TutorialProgress::FinishAll();
        LevelScene::RegisterScenes(GetWorld());
        GetWorld().Scenes().LoadSceneNow(LevelScene::Name);
        RunFrames(1);
        Obj("PanelBoosters").SetActive(true);
    }

    Game& TheGame() { return *Game::Instance(); }
    // Sets a time on one fixed day, so differences between two calls are plain clock arithmetic.
    // Nothing in the scene reacts until the next frame.
    void At(int hour, int minute, int second, int millisecond = 0) {
        GetClock().SetNow(DateTime(2026, 12, 23, hour, minute, second, millisecond));
    }
    engine::SceneObject& Obj(const std::string& path) {
        engine::SceneObject* obj = GetWorld().Scenes().Find(path);
        if (!obj) {
            // Throwing makes the test fail with the path in the message instead of going on with a
            // null object.
            throw std::runtime_error("no single object at " + path);
        }
        return *obj;
    }
    bool Press(const std::string& path) { return Obj(path).GetComponent<engine::Button>()->Click(); }
    std::string Duration(const std::string& booster) {
        return Obj("Booster_" + booster + "/TextDuration").GetComponent<engine::Text>()->GetText();
    }
    bool DurationShown(const std::string& booster) {
        // True only if the parents are active as well, which is why the constructor opens
        // PanelBoosters.
        return Obj("Booster_" + booster + "/TextDuration").ActiveInHierarchy();
    }
};

// The booster ends at exactly 30 minutes, not after it. One millisecond earlier it is still on
// although the text already reads 00:00, because the remaining time is cut to whole seconds.
TEST_F(BoosterTest, AGrantedBoosterCountsDownAndEndsAfterHalfAnHour) {
    At(12, 0, 0);
    // Taken as a base, so the check below counts only the ads of this test.
    const std::int32_t ads = Progress::game().AdsWatchedTotal;
    EXPECT_FALSE(DurationShown("DPS"));
    EXPECT_TRUE(Press("Booster_DPS/Button"));
    EXPECT_TRUE(TheGame().IsBoostDPS);
    EXPECT_EQ(TheGame().TimeStartBoostDPS, DateTime(2026, 12, 23, 12, 0, 0));
    EXPECT_EQ(Progress::game().AdsWatchedTotal, ads + 1);
    EXPECT_EQ(LogLinesWith("[ANALYTICS] AD_Booster_DPS").size(), 1u);

    At(12, 0, 1);
    RunFrames(1);
    EXPECT_TRUE(DurationShown("DPS"));
    EXPECT_EQ(Duration("DPS"), "Time remaining: 29:59");
    EXPECT_FALSE(DurationShown("Money"));

    At(12, 29, 59, 999);
    RunFrames(1);
    EXPECT_TRUE(TheGame().IsBoostDPS);
    EXPECT_EQ(Duration("DPS"), "Time remaining: 00:00");
    At(12, 30, 0);
    RunFrames(1);
    EXPECT_FALSE(TheGame().IsBoostDPS);
    EXPECT_FALSE(DurationShown("DPS"));
}

// Half the time of the other boosters tested here: one second after the press 14:59 remain, at
// 14:59 elapsed it is still on, and at 15:00 it is off.
TEST_F(BoosterTest, TheAutoTapBoosterLastsAQuarterOfAnHour) {
    At(12, 0, 0);
    EXPECT_TRUE(Press("Booster_Clicker/Button"));
    EXPECT_EQ(LogLinesWith("[ANALYTICS] AD_Booster_AutoTap").size(), 1u);
    At(12, 0, 1);
    RunFrames(1);
    EXPECT_EQ(Duration("Clicker"), "Time remaining: 14:59");
    At(12, 14, 59);
    RunFrames(1);
    EXPECT_TRUE(TheGame().IsBoostClicker);
    At(12, 15, 0);
    RunFrames(1);
    EXPECT_FALSE(TheGame().IsBoostClicker);
}

TEST_F(BoosterTest, TheFrameInWhichABoosterEndsMakesNoAutomaticTap) {
    At(12, 0, 0);
    Press("Booster_Clicker/Button");
    At(12, 14, 0);
    RunFrames(1, 1.0f);
    // The reference is kept across frames, which works because the block at this level survives
    // the taps and stays the active one.
    Block& block = *TheGame().ActiveBlock;
    const double before = block.HP;
    ASSERT_GT(before, 0.0);

    // A whole second of frame time would always bring an automatic tap.
    At(12, 15, 0);
    RunFrames(1, 1.0f);
    EXPECT_FALSE(TheGame().IsBoostClicker);
    EXPECT_EQ(block.HP, before);

    // The next frame does damage the block, without the booster. So the unchanged hit points above
    // belong to the frame in which it ended, not to a scene where nothing digs.
    RunFrames(1, 1.0f);
    EXPECT_LT(block.HP, before);
}

TEST_F(BoosterTest, BoostersEndOneAFrameInTheirOrder) {
    At(12, 0, 0);
    // Pressed in a different order from the one they end in, to show that the order is fixed and
    // does not follow the presses.
    for (const char* name : {"TapDamage", "Money", "Archaaeology", "DPS"}) {
        Press(std::string("Booster_") + name + "/Button");
    }
    // All four have run out by now, yet each frame clears just one: DPS, gold, archaeology, then
    // tap damage. The later ones keep their effect for up to three frames more.
    At(12, 30, 0);
    RunFrames(1);
    EXPECT_FALSE(TheGame().IsBoostDPS);
    EXPECT_TRUE(TheGame().IsBoostGold);
    RunFrames(1);
    EXPECT_FALSE(TheGame().IsBoostGold);
    EXPECT_TRUE(TheGame().IsBoostArchaeology);
    RunFrames(1);
    EXPECT_FALSE(TheGame().IsBoostArchaeology);
    EXPECT_TRUE(TheGame().IsBoostTapDamage);
    RunFrames(1);
    EXPECT_FALSE(TheGame().IsBoostTapDamage);
}

// The second press at 12:20 moves the end to 12:50, so 10 minutes are left at 12:40. Had the first
// start been kept, the booster would have ended at 12:30; had the times been added up, 20 minutes
// would be left.
TEST_F(BoosterTest, GrantingAgainRestartsTheFullDuration) {
    At(12, 0, 0);
    const std::int32_t ads = Progress::game().AdsWatchedTotal;
    Press("Booster_Money/Button");
    At(12, 20, 0);
    Press("Booster_Money/Button");
    EXPECT_EQ(Progress::game().AdsWatchedTotal, ads + 2);
    At(12, 40, 0);
    RunFrames(1);
    EXPECT_TRUE(TheGame().IsBoostGold);
    EXPECT_EQ(Duration("Money"), "Time remaining: 10:00");
}

// Gold factors multiply: the booster gives × 2, the skill × 2.5, together × 5. The DPS booster is
// on as well and must not change the gold.
TEST_F(BoosterTest, BoostersStackWithEachOtherAndWithActiveSkills) {
    const double plain = GameSettings::GetBlockGold(TheGame().Inputs());
    At(12, 0, 0);
    Press("Booster_Money/Button");
    Press("Booster_DPS/Button");
    EXPECT_TRUE(TheGame().IsBoostGold);
    EXPECT_TRUE(TheGame().IsBoostDPS);
    EXPECT_DOUBLE_EQ(GameSettings::GetBlockGold(TheGame().Inputs()), plain * 2);
    SkillsManager::ActivateSkill(SkillType::ActiveBonusGold);
    EXPECT_DOUBLE_EQ(GameSettings::GetBlockGold(TheGame().Inputs()), plain * 5);
}

TEST_F(BoosterTest, ARestartEndsEveryBooster) {
    At(12, 0, 0);
    Press("Booster_DPS/Button");
    Press("Booster_TapDamage/Button");
    // Loading the scene again creates a new Game, and the flags live there. The clock still reads
    // 12:00, so the boosters cannot have ended by running out.
    GetWorld().Scenes().LoadSceneNow(LevelScene::Name);
    RunFrames(1);
    EXPECT_FALSE(TheGame().IsBoostDPS);
    EXPECT_FALSE(TheGame().IsBoostTapDamage);
}

TEST_F(BoosterTest, OnlyTheFiveBoostersExist) {
    const std::int32_t ads = Progress::game().AdsWatchedTotal;
    // The values right beside the valid range of 1 to 5, and a negative one. UseBoost must ignore
    // them without counting an ad, and their duration is zero.
    for (int value : {0, 6, -1}) {
        TheGame().UseBoost(static_cast<BoosterType>(value));
        EXPECT_EQ(BoosterRules::Duration(static_cast<BoosterType>(value)), TimeSpan::Zero());
    }
    EXPECT_EQ(Progress::game().AdsWatchedTotal, ads);
    EXPECT_EQ(BoosterRules::Duration(BoosterType::Archaaeology), TimeSpan(0, 30, 0));
    EXPECT_EQ(BoosterRules::Duration(BoosterType::Clicker), TimeSpan(0, 15, 0));
}

} // namespace
