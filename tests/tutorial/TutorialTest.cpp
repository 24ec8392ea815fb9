/*
 * Plays the tutorial on the loaded level scene and checks the texts, the locked or hidden buttons,
 * the stored step and the logged funnel events. Each test writes the record first and loads the
 * scene after it, so the tutorial starts from that state. Later changes to money are written
 * straight into the record, and frames are run before the result is read.
 */
#include <gtest/gtest.h>

#include "engine/ui/UIInput.h"
#include "hud/ProgressionManager.h"
#include "support/LevelSceneFixture.h"
#include "tutorial/TutorialManager.h"

class TutorialTest : public LevelSceneFixture {
protected:
    // Down and up fall on the same point with no frame between them; the frame after them lets the
    // scene react.
    void TapScreen() {
        auto& input = engine::UIInput::Of(GetWorld());
        input.PointerDown({540.0f, 1100.0f});
        input.PointerUp({540.0f, 1100.0f});
        RunFrames(1);
    }
    bool Gate() { return ProgressionManager::Instance()->IsActive; }
};

TEST_F(TutorialTest, ANewPlayerIsLedFromTheFirstTapToTheFirstHeroLevel) {
    StopAutomaticTaps();
    LoadLevelWithLessonsOpen();
    EXPECT_EQ(TextOf("ObjTutorialText/TextTutorial"), "Hey there! Tap the screen to start digging");
    EXPECT_FALSE(Shown("Canvas/BottomBar"));
    EXPECT_FALSE(Shown("HUD/ButtonSettings"));
    EXPECT_FALSE(Gate());
    // Each tap meant to end a text follows 0.35 s of waiting, which is 21 frames at the default
    // step.
    RunSeconds(0.35);
    TapScreen();
    EXPECT_FALSE(Shown("Canvas/ObjTutorialText"));
    EXPECT_EQ(Record().TutorialStep, 1);

    Record().SetMoneyValue(1);
    RunFrames(2);
    EXPECT_EQ(TextOf("ObjTutorialText/TextTutorial"), "Great job! Looks like you earned some money. Dig more!");
    RunSeconds(0.35);
    TapScreen();
    Record().SetMoneyValue(10);
    RunFrames(2);
    EXPECT_EQ(Record().TutorialStep, 4);
    EXPECT_TRUE(Shown("BottomBar/ButtonUpgrades"));
    EXPECT_TRUE(Shown("Canvas/ObjTutorialClickLock"));
    // The lock takes a tap anywhere but the ringed button.
    auto& input = engine::UIInput::Of(GetWorld());
    const std::uint64_t presses = input.PressCount();
    TapScreen();
    // The count goes up by one while the step below stays at 4: the tap was taken as a press, yet
    // it did not move the lesson on.
    EXPECT_EQ(input.PressCount(), presses + 1);
    EXPECT_EQ(Record().TutorialStep, 4);
    ASSERT_TRUE(Press("BottomBar/ButtonUpgrades"));
    RunFrames(2);
    EXPECT_EQ(TextOf("ObjTutorialText/TextTutorial"), "Let's upgrade Steve - he will do more damage per tap!");
    // The panel cannot be closed until the upgrade is bought; the close button is back right after
    // the purchase.
    EXPECT_FALSE(Shown("PanelUpgrades/ButtonClose"));
    ASSERT_TRUE(Press("Apgreid_1/ButtonUpgrade"));
    RunFrames(2);
    EXPECT_TRUE(Shown("PanelUpgrades/ButtonClose"));
    EXPECT_EQ(TextOf("ObjTutorialText/TextTutorial"), "You're doing great! Tap to continue digging!");
    RunSeconds(0.35);
    TapScreen();
    RunFrames(2);
    EXPECT_EQ(Record().TutorialStep, 7);
    EXPECT_TRUE(Shown("Canvas/BottomBar"));
    EXPECT_TRUE(Shown("HUD/ButtonSettings"));
    EXPECT_FALSE(Shown("Canvas/ObjTutorialClickLock"));
    EXPECT_TRUE(Gate());
    for (const char* step : {"Funnel_Tutorial_Start", "Funnel_Tutorial_1", "Funnel_Tutorial_7"}) {
        // LogLinesWith matches part of a line, so a line with Funnel_Tutorial_10 would also count
        // for Funnel_Tutorial_1; a size of one rules out both repeats and such lines.
        EXPECT_EQ(LogLinesWith(step).size(), 1u) << step;
    }
}

TEST_F(TutorialTest, AChainLeftHalfWayResumesWhereItStopped) {
    // The step is stored before the scene loads, as if an earlier session had ended there.
    Record().TutorialStep = 3;
    StopAutomaticTaps();
    LoadLevelWithLessonsOpen();
    RunSeconds(1.0);
    // At step 3 the chain waits silently: a full second brings no text, and only the money set
    // below moves it to step 4.
    EXPECT_FALSE(Shown("Canvas/ObjTutorialText"));
    EXPECT_EQ(Record().TutorialStep, 3);
    Record().SetMoneyValue(5);
    RunFrames(2);
    EXPECT_EQ(Record().TutorialStep, 4);
    EXPECT_TRUE(Shown("Canvas/ObjTutorialText"));
    // A resumed chain must not log the start event again.
    EXPECT_TRUE(LogLinesWith("Funnel_Tutorial_Start").empty());
}

TEST_F(TutorialTest, TheSkillsLessonRunsOnceWhenLevelTenIsFirstReached) {
    Record().SetLevelValue(10);
    Record().Upgrades[2] = 1; // the first miner is bought
    StopAutomaticTaps();
    LoadLevelAfterIntroduction();
    RunSeconds(0.6);
    EXPECT_TRUE(Record().DoneTutSkills);
    EXPECT_EQ(TextOf("ObjTutorialText/TextTutorial"),
              "Tap the digger to see list of useful upgrades - you might even learn some skills there!");
    EXPECT_TRUE(Shown("Canvas/PanelUpgrades"));
    // While the lesson runs, the shop entry is blocked and the gate is off; the gate comes back
    // once the lesson ends.
    EXPECT_FALSE(Usable("BottomBar/ButtonShop"));
    EXPECT_FALSE(Gate());
    ASSERT_TRUE(Press("Apgreid_1/ButtonSkills"));
    RunFrames(2);
    EXPECT_FALSE(Shown("Canvas/ObjTutorialText"));
    EXPECT_TRUE(Gate());
    EXPECT_EQ(LogLinesWith("Funnel_Tutorial_Skills_End").size(), 1u);
    // Level 10 again, later: nothing more.
    RunSeconds(2.0);
    EXPECT_EQ(LogLinesWith("Funnel_Tutorial_Skills_Start").size(), 1u);
}

TEST_F(TutorialTest, APlayerMarkedAsDoneGetsNoLessonAtAll) {
    Record().SetLevelValue(60);
    LoadLevel();
    auto* manager = TutorialManager::Instance();
    for (const char* lesson : {"Skills", "BuyFirstHero", "ArchaeologyFragment", "Prestige", "HireArchaeologists",
                               "Skins", "Mercenaries", "Shop"}) {
        // LoadLevel has marked the lessons as finished, so even a direct start by name is refused
        // at level 60.
        EXPECT_FALSE(manager->StartLesson(lesson)) << lesson;
    }
    // This second gives any lesson that would start by itself the time to show.
    RunSeconds(1.0);
    EXPECT_FALSE(Shown("Canvas/ObjTutorialText"));
}
