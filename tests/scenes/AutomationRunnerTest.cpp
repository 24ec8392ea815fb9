/*
 * Feeds text commands to an AutomationRunner and checks what it prints, what it refuses and how it
 * moves the clock, network and language of its world. The fixture gives the runner a factory that
 * opens one database file in a temporary folder, so a later launch builds a new world over the
 * same saved data. Printed text gathers in one string stream, which the tests either split into
 * fields or search as it stands. Run takes a whole script and returns a result with the failing
 * line; Execute takes a single command and leaves the reason for a refusal in a string.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Reachability.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/time/Clock.h"
#include "scenes/AutomationRunner.h"
#include "scenes/TempFolder.h"

namespace {

// The runner on a real store in a temporary folder, as the program runs it.
class AutomationRunnerTest : public ::testing::Test {
protected:
    AutomationRunnerTest()
        : runner(
              [this](std::string& error) -> std::unique_ptr<engine::World> {
                  // The path is the same on each call, which is how a second launch finds what the
                  // first one saved.
                  auto store = engine::SqliteKeyValueStore::Open(folder.File("progress.db"), error);
                  // Open has put its reason in error by now, and the null pointer tells the runner
                  // that there is no world to start.
                  if (!store) {
                      return nullptr;
                  }
                  auto world = std::make_unique<engine::World>();
                  world->SetStore(std::move(store));
                  // Counted only once the store is open, so a launch refused by the store leaves
                  // the number as it was.
                  ++worldsMade;
                  return world;
              },
              out) {}

    AutomationRunner::Result Run(const std::string& script) {
        std::istringstream in(script);
        return runner.Run(in);
    }
    // The "Name=value" lines printed so far, by name (a later line wins).
    std::map<std::string, std::string> Printed() const {
        std::map<std::string, std::string> fields;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            // State lines such as "IsSound=true" are split at their first equals sign. Lines from
            // print, such as "HUD/TextLevel = Level 1", have spaces round the sign and are left
            // out.
            if (eq != std::string::npos && line.find(" = ") == std::string::npos) {
                fields[line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        return fields;
    }

    // Members are destroyed in reverse order, so the runner goes first, while the folder, the
    // stream and the counter that it and its factory refer to still exist. Keep it last.
    TempFolder folder;
    std::ostringstream out;
    int worldsMade = 0;
    AutomationRunner runner;
};

TEST_F(AutomationRunnerTest, PlayQuitAndLaunchAgainKeepsTheRecord) {
    const auto result = Run("seed 42\n"
                            "now 2026-03-01T09:30:00\n"
                            "tutorial done\n"
                            "launch\n"
                            "wait 20\n"
                            "press ButtonUpgrades\n"
                            "press Apgreid_2/ButtonUpgrade\n"
                            "wait 300\n"
                            "state LevelValue MoneyValue Upgrades\n"
                            "quit\n");
    ASSERT_TRUE(result.Ok) << "line " << result.Line << ": " << result.Message;
    const auto before = Printed();
    // One field for each name given to the state command; a further "Name=value" line from
    // elsewhere in the script would show up here.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_GT(std::stoi(before.at("LevelValue")), 20);
    // Slot 0 is unused, 1 is the character, 2 the hero bought above.
    EXPECT_EQ(before.at("Upgrades").substr(0, 6), "0,1,1,");

    // Without emptying the stream, the first launch's lines could stand in for lines the second
    // launch failed to print.
    out.str("");
    const auto again = Run("launch\nstate LevelValue MoneyValue Upgrades\n");
    ASSERT_TRUE(again.Ok) << again.Message;
    EXPECT_EQ(Printed(), before);
    EXPECT_EQ(worldsMade, 2);
    // The second script has no quit, yet no game may be left running once Run has returned.
    EXPECT_FALSE(runner.Running());
}

// The settings panel is printed before and after its button is pressed, so the output must hold
// both a hidden and a shown line for the same path.
TEST_F(AutomationRunnerTest, PrintShowsTextsAndTheStateOfOtherObjects) {
    const auto result = Run("tutorial done\n"
                            "launch\n"
                            "print HUD/TextLevel\n"
                            "print BottomBar/ButtonSkills\n"
                            "print Canvas/PanelSettings\n"
                            "press HUD/ButtonSettings\n"
                            "print Canvas/PanelSettings\n"
                            "state settings\n");
    ASSERT_TRUE(result.Ok) << result.Message;
    const std::string text = out.str();
    EXPECT_NE(text.find("HUD/TextLevel = Level 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("BottomBar/ButtonSkills = shown disabled\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Canvas/PanelSettings = hidden\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Canvas/PanelSettings = shown\n"), std::string::npos) << text;
    EXPECT_NE(text.find("IsSound=true\n"), std::string::npos) << text;
}

TEST_F(AutomationRunnerTest, TheFailingLineIsNamedAndTheRestIsNotRun) {
    const auto result = Run("# a comment\n\ntutorial done\nlaunch\npress NoSuchButton\nquit\n");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Line, 5);
    EXPECT_EQ(result.Text, "press NoSuchButton");
    EXPECT_NE(result.Message.find("no object at NoSuchButton"), std::string::npos);
    // The quit on the last line is not reached, so the failed run itself must have ended the game.
    EXPECT_FALSE(runner.Running());
}

// Uses Execute, one command at a time, first without a game and then with one, because the same
// word can fail for different reasons: "launch now" for its argument, and "launch" for the game
// already running.
TEST_F(AutomationRunnerTest, BadCommandsFailWithAReason) {
    struct Case {
        const char* Line;
        // Only a part of the message, searched for and not compared whole.
        const char* Reason;
    };
    const Case beforeLaunch[] = {
        {"frames 10", "not running"},
        {"state", "not running"},
        {"bogus", "unknown command"},
        {"seed -1", "whole number"},
        {"now 2026-13-01T00:00:00", "YYYY"},
        {"now tomorrow", "YYYY"},
        {"lang Klingon1", "language"},
        {"network maybe", "on or off"},
        {"skip -5", "seconds"},
        {"launch now", "nothing"},
        {"tutorial", "tutorial takes done"},
        {"tutorial skipped", "tutorial takes done"},
    };
    for (const Case& c : beforeLaunch) {
        SCOPED_TRACE(c.Line);
        std::string error;
        EXPECT_FALSE(runner.Execute(c.Line, error));
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
    std::string error;
    ASSERT_TRUE(runner.Execute("tutorial done", error)) << error;
    ASSERT_TRUE(runner.Execute("launch", error)) << error;
    const Case running[] = {
        {"launch", "already running"},
        {"frames ten", "whole number"},
        {"wait x", "seconds"},
        {"tap 100", "two reference coordinates"},
        {"print TextLevel", "objects match TextLevel"},
        {"press BottomBar/ButtonSkills", "cannot be pressed"},
        {"press HUD/TextLevel extra", "object path"},
        {"type HUD/TextLevel hello", "cannot be typed into"},
        {"state NoSuchField", "no field NoSuchField"},
        {"screenshot shot.png", "window front end"},
    };
    for (const Case& c : running) {
        SCOPED_TRACE(c.Line);
        // This string outlives the loop pass, so it is cleared to keep the reason of one case from
        // satisfying the next.
        error.clear();
        EXPECT_FALSE(runner.Execute(c.Line, error));
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

TEST_F(AutomationRunnerTest, TheDeviceClockFollowsFramesSkipsAndSettings) {
    std::string error;
    ASSERT_TRUE(runner.Execute("now 2026-05-01T08:00:00", error));
    ASSERT_TRUE(runner.Execute("skip 60", error));
    ASSERT_TRUE(runner.Execute("tutorial done", error));
    ASSERT_TRUE(runner.Execute("launch", error)) << error;
    // Good only while this game lasts; none of the commands below quits or launches again.
    engine::World& world = *runner.CurrentWorld();
    const engine::DateTime launched = world.GetClock().Now();
    // The minute skipped before the start and the start itself (a second of the first scene and a few frames).
    EXPECT_GE(launched, engine::DateTime(2026, 5, 1, 8, 1, 1));
    EXPECT_LT(launched, engine::DateTime(2026, 5, 1, 8, 1, 3));
    ASSERT_TRUE(runner.Execute("frames 60", error));
    ASSERT_TRUE(runner.Execute("skip 3600", error));
    const engine::TimeSpan moved = world.GetClock().Now() - launched;
    // Sixty frames count as one second and the skip adds 3600, which makes 3601. The tolerance
    // takes up the rounding of the frame times.
    EXPECT_NEAR(moved.TotalSeconds(), 3601.0, 0.01);
    ASSERT_TRUE(runner.Execute("network off", error));
    EXPECT_FALSE(world.GetReachability().IsReachable());
    ASSERT_TRUE(runner.Execute("lang ja", error));
    EXPECT_EQ(world.GetPlatform().GetSystemLanguage(), engine::SystemLanguage::Japanese);
    EXPECT_EQ(world.GetPlatform().CultureName(), "ja-JP");
    // Any language by the name a device reports, not only the game's three.
    struct Case {
        const char* Name;
        engine::SystemLanguage Language;
        const char* Culture;
    };
    // The language and the culture are separate answers: French counts as Other but keeps fr-FR,
    // Swahili falls back to en-US, and a culture name such as de-DE is taken as given.
    for (const Case& c : {Case{"French", engine::SystemLanguage::Other, "fr-FR"},
                          Case{"Swahili", engine::SystemLanguage::Other, "en-US"},
                          Case{"Korean", engine::SystemLanguage::Korean, "ko-KR"},
                          Case{"de-DE", engine::SystemLanguage::Other, "de-DE"}}) {
        ASSERT_TRUE(runner.Execute(std::string("lang ") + c.Name, error)) << error;
        EXPECT_EQ(world.GetPlatform().GetSystemLanguage(), c.Language) << c.Name;
        EXPECT_EQ(world.GetPlatform().CultureName(), c.Culture) << c.Name;
    }
}

// The lesson fields of a record whose every lesson is finished, and the fields a new player keeps.
const char* const LessonFields = "state TutorialStep DoneTutSkills DoneTutEvacuation DoneTutSkins DoneTutMercenaries "
                                 "DoneTutAchievements DoneTutShop LevelValue MoneyValue\n";
// Compared as a whole map, so a missing or extra field fails as well as a wrong one. Level 1 and
// no money show that finishing the lessons gives no other progress.
const std::map<std::string, std::string> LessonsFinished = {
    {"TutorialStep", "7"},
    {"DoneTutSkills", "true"},
    {"DoneTutEvacuation", "true"},
    {"DoneTutSkins", "true"},
    {"DoneTutMercenaries", "true"},
    {"DoneTutAchievements", "true"},
    {"DoneTutShop", "true"},
    {"LevelValue", "1"},
    {"MoneyValue", "0"},
};

TEST_F(AutomationRunnerTest, TutorialDoneBeforeTheLaunchMarksTheRecordTheGameOpens) {
    const auto result = Run(std::string("tutorial done\nlaunch\n") + LessonFields);
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_EQ(Printed(), LessonsFinished) << out.str();
}

TEST_F(AutomationRunnerTest, TutorialDoneInARunningGameHoldsAfterQuittingAndLaunchingAgain) {
    const auto result = Run(std::string("launch\nstate DoneTutShop TutorialStep\n"));
    ASSERT_TRUE(result.Ok) << result.Message;
    // The lessons have to start unfinished, or the checks after "tutorial done" would prove
    // nothing.
    EXPECT_EQ(Printed().at("DoneTutShop"), "false");
    EXPECT_EQ(Printed().at("TutorialStep"), "0");
    out.str("");
    // The fields are printed twice: in the game that was running when the lessons were finished,
    // and in the next one, which reads them from the store.
    const auto again = Run(std::string("launch\ntutorial done\n") + LessonFields + "quit\nlaunch\n" + LessonFields);
    ASSERT_TRUE(again.Ok) << again.Message;
    EXPECT_EQ(Printed(), LessonsFinished) << out.str();
    // Printed keeps only the later line for a name, so the first launch's lines are checked here
    // in the raw text.
    EXPECT_EQ(out.str().find("=false"), std::string::npos) << "both launches print every lesson finished";
}

TEST_F(AutomationRunnerTest, ASecondGameOnTheSameStoreIsRefused) {
    std::string error;
    // Held open until the test ends, so the factory's own Open of the same file has to fail, and
    // the runner has to report that on the launch line.
    auto holder = engine::SqliteKeyValueStore::Open(folder.File("progress.db"), error);
    ASSERT_TRUE(holder) << error;
    const auto result = Run("launch\n");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Line, 1);
    EXPECT_FALSE(result.Message.empty());
}

} // namespace
