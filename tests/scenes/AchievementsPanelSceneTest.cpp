/*
 * Writes achievement records into the save, opens the achievements panel in a loaded level and
 * reads back what its rows show. Records are set before the panel opens, or before it is closed
 * and opened again, so that the rows are built from them. A row is looked up by the number of its
 * mission type and must be scrolled into view first, since the list makes rows on demand. The
 * cases cover progress texts and bars, collecting a reward, the last level of a mission and
 * damaged records.
 */
#include <gtest/gtest.h>

#include <string>

#include "achievements/MissionsManager.h"
#include "achievements/UIPanelAchievements.h"
#include "common/kit/LazyList.h"
#include "engine/ui/Image.h"
#include "hud/UI.h"
#include "mining/GameTimer.h"
#include "support/LevelSceneFixture.h"

namespace {

class AchievementsPanelSceneTest : public LevelSceneFixture {
protected:
    ProgressAchievement& RecordOf(MissionType type) { return Record().Achievements[static_cast<int>(type)]; }
    // Takes the ID from the mission table so that it agrees with the level; the table must have a
    // row for that type and level. EarnCoins counts in big, the other types set here in value.
    void SetRecord(MissionType type, std::int32_t level, std::int32_t value, double big = 0) {
        auto& r = RecordOf(type);
        r.Level = level;
        r.ID = MissionsManager::RowAt(type, level)->ID;
        r.Value = value;
        r.BigNumberValue = big;
    }
    // The ASSERT macros leave only this helper, not the test that called it, so a failed press is
    // reported while the caller goes on.
    void Reopen() {
        ASSERT_TRUE(Press("PanelAchievements/ButtonClose"));
        ASSERT_TRUE(Press("BottomBar/ButtonAchievements"));
        RunFrames(1);
    }
    void OpenPanel() {
        // The tutorial flag and the stop of the automatic taps come before LoadLevel, so the level
        // starts with both in force.
        Record().DoneTutAchievements = true;
        StopAutomaticTaps();
        LoadLevel();
        // The counters hold still while the panel is read: no play time, no blocks broken.
        Obj("Game").GetComponent<GameTimer>()->SetEnabled(false);
        RunSeconds(0.6);
        ASSERT_TRUE(Press("BottomBar/ButtonAchievements"));
        RunFrames(1);
        ASSERT_TRUE(Shown("PanelAchievements"));
    }
    // The row of a kind, scrolled into view so that the list has made it.
    std::string Row(MissionType type) {
        // The path ends in a slash so that callers can append the name of a child.
        const int index = static_cast<int>(type);
        Obj("PanelAchievements").GetComponent<UIPanelAchievements>()->List->ScrollToRow(index);
        RunFrames(1);
        return "PanelAchievements/Body/List/Content/Row_" + std::to_string(index) + "/";
    }
};

TEST_F(AchievementsPanelSceneTest, RowsShowTitleProgressBarAndReward) {
    SetRecord(MissionType::ClickCount, 2, 1234);
    SetRecord(MissionType::EarnCoins, 1, 0, 500);
    OpenPanel();
    struct Case {
        MissionType Type;
        std::int32_t Level;
        std::int32_t Value;
        const char* Title;
        const char* Progress;
        float Fill;
    };
    // Times are in seconds: 125 is 02:05 of 300, and 3725 is 1 h 2 min 5 s of 7200, shown with
    // hours on both sides. The last target, 1e10, is too large for 32 bits, so the bar must be
    // worked out in a wider type.
    const Case cases[] = {
        {MissionType::ClickCount, 2, 1234, "Tap 10000 times", "1234/10000", 0.1234f},
        {MissionType::TimeSpent, 1, 125, "Spend 5 Minutes In Game", "02:05/05:00", 125.0f / 300.0f},
        {MissionType::TimeSpent, 5, 3725, "Spend 2 Hours In Game", "01:02:05/02:00:00", 3725.0f / 7200.0f},
        {MissionType::BeatZone, 1, 1, "Beat level 20", "1/20", 0.05f},
        {MissionType::ClickCount, 13, 5, "Tap 10.00B times", "5/10.00B", 5.0f / 1e10f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Progress);
        SetRecord(c.Type, c.Level, c.Value);
        Reopen();
        const std::string row = Row(c.Type);
        EXPECT_EQ(TextOf(row + "TextTitle"), c.Title);
        EXPECT_EQ(TextOf(row + "ObjActive/TextValue"), c.Progress);
        EXPECT_FLOAT_EQ(Obj(row + "ObjActive/FillSlider").GetComponent<engine::Image>()->FillAmount, c.Fill);
        EXPECT_EQ(TextOf(row + "ObjActive/TextReward"), "5");
        // In each row the value is below its target, so the reward can't be collected yet.
        EXPECT_FALSE(Usable(row + "ObjActive/ButtonCollect"));
    }
    // The loop left this record alone: its Value is 0 and its progress of 500 sits in
    // BigNumberValue, so 500 / 10000 fills 0.05 of the bar.
    const std::string coins = Row(MissionType::EarnCoins);
    EXPECT_EQ(TextOf(coins + "ObjActive/TextValue"), "500/" + UI::FormatNumber(10000, UI::Notation::Simple));
    EXPECT_FLOAT_EQ(Obj(coins + "ObjActive/FillSlider").GetComponent<engine::Image>()->FillAmount, 0.05f);
}

TEST_F(AchievementsPanelSceneTest, CollectingPaysMovesTheRowOnAndClearsTheMark) {
    SetRecord(MissionType::ClickCount, 1, 1000);
    OpenPanel();
    EXPECT_TRUE(Shown("BottomBar/ButtonAchievements/ObjTutorialNotification"));
    const std::string row = Row(MissionType::ClickCount);
    ASSERT_TRUE(Press(row + "ObjActive/ButtonCollect"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 5.0);
    // The record moves to the next level's ID. Its target is 10000 taps, so 1000 don't reach it
    // and the button goes dead at once, which stops a second payment.
    EXPECT_EQ(RecordOf(MissionType::ClickCount).ID, "4002");
    EXPECT_EQ(TextOf(row + "TextTitle"), "Tap 10000 times");
    EXPECT_FALSE(Usable(row + "ObjActive/ButtonCollect"));
    // The mark on the bottom bar is given time to follow; it isn't expected to vanish in the frame
    // of the press.
    RunSeconds(0.6);
    EXPECT_FALSE(Shown("BottomBar/ButtonAchievements/ObjTutorialNotification"));
}

TEST_F(AchievementsPanelSceneTest, TheLastRowCollectedShowsAsFinished) {
    // Level 7 is the last for this type and 15 meets its target. With no next level to move to,
    // collecting sets Collected, and the row swaps ObjActive for ObjMax but keeps its title.
    SetRecord(MissionType::AncientsCount, 7, 15);
    OpenPanel();
    const std::string row = Row(MissionType::AncientsCount);
    ASSERT_TRUE(Press(row + "ObjActive/ButtonCollect"));
    EXPECT_TRUE(RecordOf(MissionType::AncientsCount).Collected);
    EXPECT_TRUE(Shown(row + "ObjMax"));
    EXPECT_FALSE(Shown(row + "ObjActive"));
    EXPECT_EQ(TextOf(row + "TextTitle"), "Purchase 15 archaeologists");
    EXPECT_EQ(Record().PremiumMoneyValue(), 5.0);
}

TEST_F(AchievementsPanelSceneTest, ADamagedRecordShowsItsRowWithoutACollect) {
    // The damage is done before the level loads. An unknown ID falls back to the first level's
    // text, and -50 seconds reads as 00:00 with an empty bar rather than a negative one.
    RecordOf(MissionType::BeatZone).ID = "not a key";
    RecordOf(MissionType::TimeSpent).Value = -50;
    OpenPanel();
    const std::string beat = Row(MissionType::BeatZone);
    EXPECT_EQ(TextOf(beat + "TextTitle"), "Beat level 20");
    EXPECT_FALSE(Usable(beat + "ObjActive/ButtonCollect"));
    const std::string time = Row(MissionType::TimeSpent);
    EXPECT_EQ(TextOf(time + "ObjActive/TextValue"), "00:00/05:00");
    EXPECT_EQ(Obj(time + "ObjActive/FillSlider").GetComponent<engine::Image>()->FillAmount, 0.0f);
}

} // namespace
