/*
 * Scene tests for the mercenary panel and its dialogs, driven through UI paths and checked against
 * both the visible texts and the saved record. A typical test fills Record() with mercenaries
 * through Add and OnQuest, loads the level, opens the panel, then presses buttons and runs frames
 * or seconds. Time is the shared state that decides what a row shows: a quest is stored as a start
 * time and a duration, so the same entry turns from running to finished as the clock moves.
 * Collecting a reward needs one more step, a server date supplied by AnswerClock after the press,
 * before the record changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "common/kit/LazyList.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Image.h"
#include "hud/AnimFlyCoins.h"
#include "hud/AnimationsFlyResourcesManager.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelChooseQuests.h"
#include "support/LevelSceneFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using Q = QuestsManager;
using MercenaryData = QuestsManager::MercenaryData;

constexpr const char* Panel = "Canvas/PanelMercenaries";
constexpr const char* Hire = "Canvas/UIPanelHireMercenary";
constexpr const char* Choose = "Canvas/UIPanelChooseQuests";
constexpr const char* Revive = "Canvas/UIPanelReviveMercenary";
constexpr const char* Discard = "Canvas/UIPanelDiscardMercenary";
constexpr const char* Mark = "BottomBar/ButtonMercenaries/ObjMissionsNotification";

// Row numbers count from 0 and follow the order of Record().Mercenaries, so RowPath(1, ...)
// addresses the second entry. Removing an entry moves the later ones up a row.
std::string RowPath(int i, const std::string& part) {
    return "ListMercenaries/Content/Row_" + std::to_string(i) + "/" + part;
}

class MercenariesSceneTest : public LevelSceneFixture {
protected:
    // Tests start with the free hire already used, so the tutorial lock is off unless a test
    // clears the flag before LoadLevel.
    MercenariesSceneTest() {
        Record().HasGivenOneFreeMercenary = true;
        // Add hands out references into this vector. Room for 16 entries means a further Add does
        // not reallocate and leave an earlier reference dangling; a test that needs more entries
        // must raise the number.
        Record().Mercenaries.reserve(16);
    }

    DateTime Now() { return GetClock().Now(); }

    // The defaults give a living, idle, level-1 mercenary. The returned reference points into the
    // record, so changes made through it take effect there, but it is valid only until the vector
    // is cleared, erased from or grown past its reserved size.
    MercenaryData& Add(const std::string& name, const std::string& quality = "Rare",
                       const std::string& perk = "BonusGold", int level = 1) {
        MercenaryData m;
        m.Name = name;
        m.Quality = quality;
        m.Perk = perk;
        m.Level = level;
        m.TimeToDie = 30 * 86400;
        m.LastQuestRewardType = "Gems";
        Record().Mercenaries.push_back(m);
        return Record().Mercenaries.back();
    }
    // A quest of `duration` seconds that started `ago` before now.
    static void OnQuest(MercenaryData& m, int duration, TimeSpan ago, const std::string& type = "Gems",
                        double qty = 10) {
        m.LastQuestDuration = duration;
        m.LastQuestRewardType = type;
        m.LastQuestRewardQty = qty;
        // The start lies in the past by `ago`, so the time left is duration minus ago. With 3600
        // and 59:01 there are 59 seconds left, and with ago equal to the duration the quest is
        // already finished. A fall is set separately, by writing QuestResult afterwards.
        m.LastQuestStartTime = engine::World::Current().GetClock().Now() - ago;
    }
    // Activates the panel object directly instead of pressing the bottom bar button, and gives it
    // two frames to build its rows. The level has to be loaded first, because the panel is looked
    // up in the scene.
    void Open() {
        Obj(Panel).SetActive(true);
        RunFrames(2);
    }
    // Stands in for the server's reply to the time check, so it has to follow the press that sends
    // the request. An HTTP date is in GMT, hence the local offset is taken off the local time. A
    // nonzero skew makes the server disagree with the device by that much.
    void AnswerClock(TimeSpan skew = TimeSpan::Zero()) {
        Http().RespondAll(200, "ok", {{"date", (Now() - GetClock().LocalOffset() + skew).ToHttpDate()}});
        RunFrames(2);
    }
    // Runs frames until the hire dialog's roll has settled.
    void FinishRoll() { RunSeconds(11.0); }
};

TEST_F(MercenariesSceneTest, TheFirstHireIsFreeAndLocksThePanelUntilItIsDone) {
    // Undoes the constructor's default before the level loads, so that the panel comes up in its
    // tutorial state.
    Record().HasGivenOneFreeMercenary = false;
    LoadLevel();
    Open();
    EXPECT_TRUE(Shown("PanelMercenaries/Body/ObjTutorial"));
    EXPECT_FALSE(Shown("PanelMercenaries/ButtonClose")) << "the panel cannot be left before the first hire";
    EXPECT_FALSE(Usable("PanelMercenaries/Body/ButtonInformation"));
    EXPECT_FALSE(Usable("ButtonIncreaseMercenariesLimit"));
    EXPECT_EQ(TextOf("TextMercenariesCount"), "Mercenaries: 0/5");

    ASSERT_TRUE(Press("PanelMercenaries/Body/ButtonBuyMercenaryFree"));
    EXPECT_TRUE(Shown(Hire));
    EXPECT_TRUE(Shown("UIPanelHireMercenary/Body/ButtonBuyMercenaryFree"));
    EXPECT_FALSE(Shown("UIPanelHireMercenary/Body/ButtonBuyMercenaryMoney"));
    EXPECT_TRUE(Shown("ObjTutorialHire"));
    const double gems = Record().PremiumMoneyValue();

    ASSERT_TRUE(Press("UIPanelHireMercenary/Body/ButtonBuyMercenaryFree"));
    // The recruit is stored when the roll starts, not when it ends. The roll is only a display,
    // and its final name and quality are compared with this stored entry further down.
    ASSERT_EQ(Record().Mercenaries.size(), 1u) << "in the roster from the moment the roulette starts";
    EXPECT_EQ(Record().PremiumMoneyValue(), gems);
    // Two seconds is well inside the roll, so the close button and the name must still be hidden
    // here. They appear after FinishRoll has run another 11 seconds.
    RunSeconds(2.0);
    EXPECT_FALSE(Shown("UIPanelHireMercenary/ButtonClose")) << "no closing mid-roll";
    EXPECT_FALSE(Shown("UIPanelHireMercenary/Body/TextName"));
    FinishRoll();
    EXPECT_TRUE(Shown("UIPanelHireMercenary/Body/TextName"));
    EXPECT_EQ(TextOf("UIPanelHireMercenary/Body/TextName"), Record().Mercenaries[0].Name);
    EXPECT_EQ(TextOf("UIPanelHireMercenary/Body/TextQuality"), Record().Mercenaries[0].Quality);
    EXPECT_TRUE(Shown("ObjTutorialClose"));
    EXPECT_TRUE(Shown(RowPath(0, "ObjTutorialStartQuest")));
    EXPECT_TRUE(Press("UIPanelHireMercenary/ButtonClose"));
    EXPECT_TRUE(Shown("PanelMercenaries/ButtonClose"));
    EXPECT_FALSE(Shown("PanelMercenaries/Body/ObjTutorial"));

    // Opening the quest choice is what ends the last tutorial hint on the row.
    ASSERT_TRUE(Press(RowPath(0, "ButtonQuestSelect")));
    EXPECT_FALSE(Shown(RowPath(0, "ObjTutorialStartQuest")));
}

TEST_F(MercenariesSceneTest, RowsShowEachStateWithItsTextsAndBar) {
    // The times are read to the second: the clock stands still unless the test moves it.
    GetClock().SetFollowFrames(false);
    MercenaryData& idle = Add("Ann", "Epic", "BonusGems", 3);
    // 0.375 is 37.5%, which the rank text rounds up to 38%.
    idle.XP = 0.375f;
    // Two days less 21:56:56 leaves 26:03:04, shown with a days field as 01:02:03:04. A quest with
    // less than a day left drops that field, as in Cid's 00:00:59.
    OnQuest(Add("Bob"), 2 * 86400, TimeSpan(0, 21, 56, 56));
    OnQuest(Add("Cid"), 3600, TimeSpan(0, 59, 1));
    // Exactly one hour into a one-hour quest: the boundary counts as finished, so this row offers
    // the reward instead of a bar.
    OnQuest(Add("Dee"), 3600, TimeSpan(1, 0, 0));
    MercenaryData& dead = Add("Eve");
    OnQuest(dead, 8 * 3600, TimeSpan(2, 0, 0, 0));
    // QuestResult holds the seconds into the quest at which the mercenary fell. Here that is 2 of
    // 8 hours, so the bar stands at 0.25 and the text at 06:00:00, although two days have passed
    // since the start.
    dead.QuestResult = 2 * 3600;
    LoadLevel();
    Open();

    EXPECT_EQ(TextOf(RowPath(0, "TextName")), "Ann the Journeyman");
    EXPECT_EQ(TextOf(RowPath(0, "TextRank")), "lvl 3, (38% to level 4)");
    EXPECT_EQ(TextOf(RowPath(0, "TextQuality")), "Epic");
    EXPECT_EQ(TextOf(RowPath(0, "TextDescription")), "+20% gems from quests");
    EXPECT_TRUE(Shown(RowPath(0, "ButtonQuestSelect")));
    EXPECT_TRUE(Shown(RowPath(0, "ButtonDiscard")));
    EXPECT_FALSE(Shown(RowPath(0, "SliderQuestProgress")));

    EXPECT_TRUE(Shown(RowPath(1, "SliderQuestProgress")));
    EXPECT_FALSE(Shown(RowPath(1, "ButtonQuestSelect")));
    EXPECT_EQ(TextOf(RowPath(1, "SliderQuestProgress/TextQuestProgress")), "01:02:03:04");
    EXPECT_EQ(TextOf(RowPath(1, "TextQuestName")), "10-11 gems");
    EXPECT_EQ(TextOf(RowPath(2, "SliderQuestProgress/TextQuestProgress")), "00:00:59");

    EXPECT_TRUE(Shown(RowPath(3, "ButtonCollectReward")));
    EXPECT_FALSE(Shown(RowPath(3, "SliderQuestProgress")));
    EXPECT_TRUE(Shown(RowPath(3, "ObjCharacterAlive")));

    EXPECT_TRUE(Shown(RowPath(4, "ButtonRevive")));
    EXPECT_TRUE(Shown(RowPath(4, "ButtonBury")));
    EXPECT_TRUE(Shown(RowPath(4, "ObjCharacterDead")));
    EXPECT_FALSE(Shown(RowPath(4, "ObjCharacterAlive")));
    EXPECT_EQ(TextOf(RowPath(4, "SliderQuestProgress/TextQuestProgress")), "06:00:00");
    // A lambda, so that the component is looked up and read again after the clock has moved rather
    // than compared with an old value.
    auto fill = [&] { return Obj(RowPath(4, "SliderQuestProgress/Fill")).GetComponent<engine::Image>()->FillAmount; };
    EXPECT_FLOAT_EQ(fill(), 0.25f);
    // A whole day is added, more than the quest's full length. A bar computed from the current
    // time would change, while one computed from the fall stays put.
    GetClock().Advance(TimeSpan(1, 0, 0, 0));
    RunSeconds(1.1);
    EXPECT_EQ(TextOf(RowPath(4, "SliderQuestProgress/TextQuestProgress")), "06:00:00") << "fixed until revived";
    EXPECT_FLOAT_EQ(fill(), 0.25f);
}

TEST_F(MercenariesSceneTest, TheHireButtonHidesAtTheLimitAndForAReservedSlot) {
    Record().MaxMercenaries = 4;
    Add("Ann");
    Add("Bob");
    LoadLevel();
    Open();
    EXPECT_TRUE(Shown("PanelMercenaries/Body/ButtonBuyMercenaryFree"));
    // This entry is added behind the open panel, so the test allows it just over a second to show.
    // A running quest for a new mercenary holds a place for its recruit: 3 in the roster plus 1
    // reserved reaches the limit of 4, though the counter still reads 3/4.
    OnQuest(Add("Cid"), 28800, TimeSpan(0, 0, 1), "NewMercenary", 1);
    RunSeconds(1.1);
    EXPECT_FALSE(Shown("PanelMercenaries/Body/ButtonBuyMercenaryFree")) << "3 plus one reserved of 4";
    EXPECT_EQ(TextOf("TextMercenariesCount"), "Mercenaries: 3/4");

    // Below the table's first size the slot costs the top price.
    EXPECT_EQ(TextOf("ButtonIncreaseMercenariesLimit/Text"), "+1 slot 10000");
    // 12000 covers the 10000 price and leaves 2000. The limit then becomes 5, which frees a place
    // beyond the reserved one, and the next slot is priced at 1000.
    Record().SetPremiumMoneyValue(12000);
    RunSeconds(1.1);
    ASSERT_TRUE(Press("ButtonIncreaseMercenariesLimit"));
    EXPECT_EQ(Record().MaxMercenaries, 5);
    EXPECT_EQ(Record().PremiumMoneyValue(), 2000);
    EXPECT_TRUE(Shown("PanelMercenaries/Body/ButtonBuyMercenaryFree"));
    EXPECT_EQ(TextOf("ButtonIncreaseMercenariesLimit/Text"), "+1 slot 1000");
}

TEST_F(MercenariesSceneTest, CollectingWaitsForTheClockAndShowsTheRewardForFiveSeconds) {
    // A one-day quest started exactly one day ago, so it is ready to collect as soon as the panel
    // opens.
    OnQuest(Add("Ann"), 86400, TimeSpan(1, 0, 0, 0), "Gems", 10);
    LoadLevel();
    Open();
    ASSERT_TRUE(Press(RowPath(0, "ButtonCollectReward")));
    EXPECT_TRUE(Shown("PanelMercenaries/ObjClockCheck"));
    EXPECT_EQ(TextOf("ObjClockCheck/Box/TextClockCheck"), "Checking the time...");
    EXPECT_EQ(Record().PremiumMoneyValue(), 0) << "nothing before the clock is trusted";
    // Only now are the gems paid and the level raised. Up to this point the press has done no more
    // than open the checking box.
    AnswerClock();
    EXPECT_FALSE(Shown("PanelMercenaries/ObjClockCheck"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 10);
    EXPECT_EQ(Record().Mercenaries[0].Level, 2);
    EXPECT_TRUE(Shown(RowPath(0, "TextRewardGood")));
    EXPECT_EQ(TextOf(RowPath(0, "TextRewardGood")), "+10 Gems");
    const auto& gemFlights = AnimationsFlyResourcesManager::Instance()->Gems;
    EXPECT_TRUE(std::any_of(gemFlights.begin(), gemFlights.end(), [](AnimFlyCoins* a) { return a->IsRunning(); }))
        << "the gems fly to their counter";
    EXPECT_TRUE(Shown(RowPath(0, "ButtonQuestSelect")));
    // The two waits bracket the five seconds: the text is still up after 4.9 and gone after 5.1.
    // The couple of frames already run by AnswerClock fit within the margin.
    RunSeconds(4.9);
    EXPECT_TRUE(Shown(RowPath(0, "TextRewardGood")));
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(RowPath(0, "TextRewardGood")));
}

TEST_F(MercenariesSceneTest, AMovedClockOrNoNetworkCollectsNothing) {
    OnQuest(Add("Ann"), 86400, TimeSpan(1, 0, 0, 0), "Gems", 10);
    LoadLevel();
    Open();
    ASSERT_TRUE(Press(RowPath(0, "ButtonCollectReward")));
    // The server's date is ten minutes ahead of the device's, which is enough to refuse the
    // reward. The quest must stay finished and uncollected, so that the player can correct the
    // clock and press again.
    AnswerClock(TimeSpan(0, 10, 0));
    EXPECT_TRUE(Shown("PanelMercenaries/ObjClockCheck"));
    EXPECT_EQ(TextOf("ObjClockCheck/Box/TextClockCheck"),
              "Problem detected: the device clock looks moved. Set it right to collect.");
    EXPECT_EQ(Record().PremiumMoneyValue(), 0);
    ASSERT_TRUE(Press("ButtonClockCheckOk"));
    EXPECT_FALSE(Shown("PanelMercenaries/ObjClockCheck"));
    EXPECT_TRUE(Q::HasFinishedQuest(Record().Mercenaries[0])) << "the button can be pressed again";

    // No AnswerClock follows the next press: without a network the message has to come up by
    // itself within two frames, again with no gems paid.
    GetReachability().Set(false);
    RunSeconds(61.0);
    ASSERT_TRUE(Press(RowPath(0, "ButtonCollectReward")));
    RunFrames(2);
    EXPECT_EQ(TextOf("ObjClockCheck/Box/TextClockCheck"), "No network. Connect to the internet to collect.");
    EXPECT_EQ(Record().PremiumMoneyValue(), 0);
}

TEST_F(MercenariesSceneTest, AFailedChanceShowsTheNoRewardText) {
    // A level-1 mercenary on the five-minute gem offer: 11% for a gem. Collect until one fails.
    LoadLevel();
    Open();
    bool sawNothing = false;
    for (int i = 0; i < 20 && !sawNothing; ++i) {
        // Each pass starts with a fresh level-1 entry, since a collected quest can raise the
        // level. Clearing the vector keeps its capacity, so the reference from Add stays good.
        Record().Mercenaries.clear();
        OnQuest(Add("Ann"), 300, TimeSpan(0, 5, 0), "Gems",
                Q::CalculateRewardQty(QuestType::Gems, QuestDuration::Minutes_5));
        // The roster was swapped while the panel was open, so the row needs time to show its
        // collect button before the press.
        RunSeconds(1.1);
        const double gems = Record().PremiumMoneyValue();
        ASSERT_TRUE(Press(RowPath(0, "ButtonCollectReward")));
        AnswerClock();
        // An unchanged gem count after the clock was accepted means the chance failed. At 11%
        // success a pass fails 89 times in 100, so twenty passes without a failure are practically
        // impossible.
        if (Record().PremiumMoneyValue() == gems) {
            sawNothing = true;
            EXPECT_TRUE(Shown(RowPath(0, "TextRewardBad")));
            EXPECT_FALSE(Shown(RowPath(0, "TextRewardGood")));
        }
        // Outlasts the five seconds of the reward text, so that the next pass does not read the
        // text of this one.
        RunSeconds(5.1);
    }
    EXPECT_TRUE(sawNothing);
}

TEST_F(MercenariesSceneTest, TheMarkComesWithinAMinuteAndStaysUntilNothingWaits) {
    StopAutomaticTaps();
    OnQuest(Add("Ann"), 120, TimeSpan(0, 0, 0), "Gems", 10);
    LoadLevel();
    RunSeconds(1.0);
    EXPECT_FALSE(Shown(Mark));
    // The quest takes 120 seconds and the mark may lag by up to 60, so it is due by 180. With the
    // first second this makes 181.
    RunSeconds(180.0);
    EXPECT_TRUE(Shown(Mark)) << "at most 60 s after the quest finished";
    Open();
    // Looking at the panel must not clear the mark; it goes away only once the reward has been
    // collected, as checked below.
    Obj(Panel).SetActive(false);
    RunFrames(1);
    EXPECT_TRUE(Shown(Mark)) << "closed with the quest still waiting";

    Open();
    ASSERT_TRUE(Press(RowPath(0, "ButtonCollectReward")));
    AnswerClock();
    ASSERT_TRUE(Press("PanelMercenaries/ButtonClose"));
    RunFrames(1);
    EXPECT_FALSE(Shown(Mark));
}

TEST_F(MercenariesSceneTest, ReviveOffersTheBonusLifeFirstThenGems) {
    Record().SetPremiumMoneyValue(500);
    MercenaryData& m = Add("Ann", "Epic", "ExtraLives", 2);
    // With bonus lives in stock the dialog asks about those first. Answering NO does not close it
    // but moves on to the gem price, and the lives stay at 2.
    m.BonusLives = 2;
    OnQuest(m, 8 * 3600, TimeSpan(0, 5, 0, 0));
    m.QuestResult = 3 * 3600;
    LoadLevel();
    Open();
    ASSERT_TRUE(Press(RowPath(0, "ButtonRevive")));
    EXPECT_EQ(TextOf("UIPanelReviveMercenary/Body/TextRevivePrice"),
              "Ann has free bonus lives, would you like to use one? Select 'NO' to revive with rubies");
    ASSERT_TRUE(Press("UIPanelReviveMercenary/Body/ButtonNo"));
    EXPECT_TRUE(Shown(Revive));
    EXPECT_EQ(TextOf("UIPanelReviveMercenary/Body/TextRevivePrice"),
              "Spend 130 Gems on Reviving Mercenary?\nGet it back to questing!");
    ASSERT_TRUE(Press("UIPanelReviveMercenary/Body/ButtonYes"));
    EXPECT_FALSE(Shown(Revive));
    // 500 less the price of 130. The same 130 is added to the spent total, which started at zero.
    EXPECT_EQ(Record().PremiumMoneyValue(), 370);
    EXPECT_EQ(Record().PremiumMoneySpent, 130);
    EXPECT_EQ(Record().Mercenaries[0].BonusLives, 2);
    // The start is moved so that the quest continues from the fall, not from the time that passed
    // since. With 3 of 8 hours counted as done, 5 hours remain. The comparison is exact, so the
    // clock must not move between the revive and this line.
    EXPECT_EQ(Record().Mercenaries[0].LastQuestStartTime, Now() - TimeSpan(3, 0, 0)) << "resumed at the fall";
    EXPECT_TRUE(Shown(RowPath(0, "SliderQuestProgress")));
    EXPECT_EQ(TextOf(RowPath(0, "SliderQuestProgress/TextQuestProgress")), "05:00:00");
}

TEST_F(MercenariesSceneTest, TooFewGemsKeepTheReviveQuestionOpen) {
    // One gem short of the 50000 price, to test the boundary. YES then changes nothing: the dialog
    // stays open, the gems are kept and the mercenary remains dead.
    Record().SetPremiumMoneyValue(49999);
    MercenaryData& m = Add("Ann", "Rare", "BonusGold", 30);
    OnQuest(m, 3600, TimeSpan(0, 1, 0, 0));
    m.QuestResult = 60;
    LoadLevel();
    Open();
    ASSERT_TRUE(Press(RowPath(0, "ButtonRevive")));
    EXPECT_EQ(TextOf("UIPanelReviveMercenary/Body/TextRevivePrice"),
              "Spend 50000 Gems on Reviving Mercenary?\nGet it back to questing!");
    ASSERT_TRUE(Press("UIPanelReviveMercenary/Body/ButtonYes"));
    EXPECT_TRUE(Shown(Revive));
    EXPECT_EQ(Record().PremiumMoneyValue(), 49999);
    EXPECT_TRUE(Q::IsDead(Record().Mercenaries[0]));
}

TEST_F(MercenariesSceneTest, BuryAndDismissAskFirstThenRemove) {
    MercenaryData& dead = Add("Ann");
    OnQuest(dead, 3600, TimeSpan(0, 1, 0, 0));
    // Written before the next Add, while the reference is certainly valid. It makes Ann the dead
    // entry to bury, and Bob the living one to dismiss.
    dead.QuestResult = 60;
    Add("Bob");
    LoadLevel();
    Open();
    ASSERT_TRUE(Press(RowPath(1, "ButtonDiscard")));
    EXPECT_EQ(TextOf("UIPanelDiscardMercenary/Body/TextDiscard"),
              "Are you sure you want to permanently remove Bob ?\nYou will not get any gems refunded.Do it on your own "
              "risk");
    EXPECT_FALSE(Shown("UIPanelDiscardMercenary/Body/TextBury"));
    // NO must leave the roster alone. The same dialog then serves the burial, with its own text.
    ASSERT_TRUE(Press("UIPanelDiscardMercenary/Body/ButtonNo"));
    EXPECT_EQ(Record().Mercenaries.size(), 2u);

    ASSERT_TRUE(Press(RowPath(0, "ButtonBury")));
    EXPECT_EQ(TextOf("UIPanelDiscardMercenary/Body/TextBury"), "Do you want to bury Ann?");
    ASSERT_TRUE(Press("UIPanelDiscardMercenary/Body/ButtonYes"));
    EXPECT_FALSE(Shown(Discard));
    ASSERT_EQ(Record().Mercenaries.size(), 1u);
    EXPECT_EQ(Record().Mercenaries[0].Name, "Bob");
    // Bob moves up from row 1 to row 0, and the row he left must be hidden rather than keep
    // showing old data.
    EXPECT_EQ(TextOf(RowPath(0, "TextName")), "Bob the Noob");
    EXPECT_FALSE(Shown(RowPath(1, "TextName")));
}

TEST_F(MercenariesSceneTest, TheQuestChoiceMarksOneOfferAndStartsIt) {
    Record().SetPremiumMoneyValue(20);
    Add("Ann", "Godlike", "RecruitmentQuestSpeed");
    LoadLevel();
    Open();
    ASSERT_TRUE(Press(RowPath(0, "ButtonQuestSelect")));
    ASSERT_TRUE(Shown(Choose));
    const auto* dialog = Obj(Choose).GetComponent<UIPanelChooseQuests>();
    RunFrames(1);
    // The list is compared with the offers in the record rather than with a fixed number, after a
    // frame in which it can fill.
    EXPECT_EQ(dialog->List->Count(), static_cast<int>(Record().CurrentPossibleQuests.size()));
    EXPECT_EQ(TextOf("ListQuests/Content/Row_0/TextName"), "Reward: +1 New Mercenary");
    EXPECT_EQ(TextOf("ListQuests/Content/Row_0/TextDescription"), "Time: 8 hours");
    EXPECT_TRUE(Shown("ListQuests/Content/Row_0/ObjRewardNewMercenary"));
    EXPECT_FALSE(Shown("ListQuests/Content/Row_0/ObjRewardGold"));
    // Nothing is chosen yet, so no offer is tinted and there is no button to start one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Shown("ListQuests/Content/Row_" + std::to_string(i) + "/ObjTint"));
    }
    EXPECT_FALSE(Shown("UIPanelChooseQuests/Body/ButtonSelectQuest"));

    // The reroll takes 15 of the 20 gems. The 5 left cannot pay for another, so the button must be
    // disabled.
    ASSERT_TRUE(Press("UIPanelChooseQuests/Body/ButtonRerollGems"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 5);
    EXPECT_FALSE(Usable("UIPanelChooseQuests/Body/ButtonRerollGems")) << "15 gems no longer there";

    ASSERT_TRUE(Press("ListQuests/Content/Row_0"));
    // The tint dims the offers that were not chosen: row 0 is picked and stays clear, while row 1
    // gets the tint.
    EXPECT_FALSE(Shown("ListQuests/Content/Row_0/ObjTint"));
    EXPECT_TRUE(Shown("ListQuests/Content/Row_1/ObjTint"));
    EXPECT_TRUE(Shown("UIPanelChooseQuests/Body/ButtonSelectQuest"));
    ASSERT_TRUE(Press("UIPanelChooseQuests/Body/ButtonSelectQuest"));
    EXPECT_FALSE(Shown(Choose));
    // The stored duration is the shortened one, 1371 seconds or just under 23 minutes, although
    // the recruitment offer was listed as 8 hours.
    EXPECT_EQ(Record().Mercenaries[0].LastQuestDuration, 1371);
    EXPECT_TRUE(Shown(RowPath(0, "SliderQuestProgress")));
}

TEST_F(MercenariesSceneTest, ARecruitmentRewardRollsTheRecruitInTheFreeDialog) {
    OnQuest(Add("Ann"), 28800, TimeSpan(0, 8, 0, 0), "NewMercenary", 1);
    // With no gems at all, the recruit below can only have come from the quest reward.
    Record().SetPremiumMoneyValue(0);
    LoadLevel();
    Open();
    ASSERT_TRUE(Press(RowPath(0, "ButtonCollectReward")));
    AnswerClock();
    ASSERT_TRUE(Shown(Hire));
    ASSERT_EQ(Record().Mercenaries.size(), 2u);
    EXPECT_EQ(TextOf(RowPath(0, "TextRewardGood")), "+1 New Mercenary");
    // Collecting opens the hire dialog with the roll already running, so no second press is needed
    // and there is no free button to offer again.
    EXPECT_FALSE(Shown("UIPanelHireMercenary/Body/ButtonBuyMercenaryFree")) << "the roll started at once";
    FinishRoll();
    EXPECT_EQ(TextOf("UIPanelHireMercenary/Body/TextName"), Record().Mercenaries[1].Name);
    EXPECT_TRUE(Shown(RowPath(1, "TextName")));
}

TEST_F(MercenariesSceneTest, APaidHireTakesFourHundredGemsOnlyWithRoom) {
    Record().SetPremiumMoneyValue(1000);
    Record().MaxMercenaries = 2;
    Add("Ann");
    LoadLevel();
    Open();
    ASSERT_TRUE(Press("PanelMercenaries/Body/ButtonBuyMercenaryFree"));
    // The panel's button opens the dialog for paid hires too. Which price button appears inside
    // depends on whether the free hire has been used, and the fixture marks it as used.
    EXPECT_FALSE(Shown("UIPanelHireMercenary/Body/ButtonBuyMercenaryFree"));
    ASSERT_TRUE(Press("UIPanelHireMercenary/Body/ButtonBuyMercenaryMoney"));
    // 1000 less 400. The second mercenary fills the limit of 2, so after the roll both hire
    // buttons are gone, even though 600 gems would pay for another.
    EXPECT_EQ(Record().PremiumMoneyValue(), 600);
    EXPECT_EQ(Record().Mercenaries.size(), 2u);
    FinishRoll();
    EXPECT_FALSE(Shown("UIPanelHireMercenary/Body/ButtonBuyMercenaryMoney")) << "the roster is full";
    EXPECT_FALSE(Shown("PanelMercenaries/Body/ButtonBuyMercenaryFree"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 600);
}

TEST_F(MercenariesSceneTest, EveryGameSceneWithoutOffersDrawsThem) {
    LoadLevel();
    EXPECT_EQ(Record().CurrentPossibleQuests.size(), 4u);
    // A copy, not a reference, so the comparison after the reload is against the offers as they
    // were before it.
    const auto first = Record().CurrentPossibleQuests;
    GetWorld().Scenes().LoadSceneNow(LevelScene::Name);
    RunFrames(1);
    EXPECT_EQ(Record().CurrentPossibleQuests, first) << "offers do not expire";
    // A reset or an imported record without offers.
    Record().CurrentPossibleQuests.clear();
    GetWorld().Scenes().LoadSceneNow(LevelScene::Name);
    RunFrames(1);
    EXPECT_EQ(Record().CurrentPossibleQuests.size(), 4u);
}

TEST_F(MercenariesSceneTest, ADamagedRosterEntryStillShowsAndTheHelpOpens) {
    // Every value here is out of range or unknown: quality, perk, level 0, avatar 42, an XP that
    // is not a number and a negative limit. The panel must still draw the row, falling back to the
    // lowest title, an empty perk text and avatar 0.
    MercenaryData& m = Add("Zed", "Shiny", "Charm", 0);
    m.AvatarID = 42;
    m.XP = std::numeric_limits<float>::quiet_NaN();
    Record().MaxMercenaries = -2;
    LoadLevel();
    Open();
    EXPECT_EQ(TextOf(RowPath(0, "TextName")), "Zed the Noob");
    EXPECT_EQ(TextOf(RowPath(0, "TextDescription")), "");
    EXPECT_EQ(Obj(RowPath(0, "ObjCharacterAlive/ImageAvatar")).GetComponent<engine::Image>()->SpriteName,
              "merc_avatar_0");
    // One mercenary against a limit of -2 counts as full, so hiring is not offered.
    EXPECT_FALSE(Shown("PanelMercenaries/Body/ButtonBuyMercenaryFree"));
    RunSeconds(1.1);
    ASSERT_TRUE(Press("PanelMercenaries/Body/ButtonInformation"));
    EXPECT_TRUE(Shown("Canvas/PanelMercenariesHelp"));
}

} // namespace
