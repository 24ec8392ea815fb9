/*
 * Drives the loaded level scene through its buttons, keys and pointer, and checks what the player
 * then sees and what the record holds. The tests move game time on themselves, so a wait just
 * short of a refresh and one just past it show how often a read-out or a feature check runs. Where
 * another feature's answer matters, a test installs its own function in FeatureHooks and keeps the
 * returned handle in a local. The later fixtures cover marks and lessons, the first scene, moving
 * a save through the clipboard, and screen shapes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FeatureHooks.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/UIInput.h"
#include "hud/MusicOutput.h"
#include "hud/TextDamage.h"
#include "hud/TextDamageStack.h"
#include "hud/UI.h"
#include "localization/LocalizationManager.h"
#include "mining/Block.h"
#include "mining/UIPanelHeroSkills.h"
#include "support/LevelSceneFixture.h"

namespace {

class LevelSceneTest : public LevelSceneFixture {};

TEST_F(LevelSceneTest, TheSceneHasTheNamedPartsOfTheScreen) {
    LoadLevel();
    for (const char* path :
         {"Canvas", "Game", "Canvas/Mine", "Canvas/HUD", "Canvas/BottomBar/ButtonUpgrades", "HUD/TextHP",
          "HUD/TextLevel", "HUD/TextMoney", "HUD/TextMoneyPremium", "HUD/TextTotalDPS", "HUD/TextTapDPS", "HUD/HPBar",
          "Mine/Block_0", "Mine/Block_11", "Canvas/PanelUpgrades", "Canvas/PanelSettings"}) {
        SCOPED_TRACE(path);
        // Paths need not start at the root: HUD/TextHP is found as well as Canvas/HUD.
        EXPECT_NO_THROW(Obj(path));
    }
    EXPECT_FALSE(Shown("Canvas/PanelUpgrades"));
    EXPECT_FALSE(Shown("Canvas/PanelSettings"));
    EXPECT_EQ(TextOf("HUD/TextLevel"), "Level 1");
}

TEST_F(LevelSceneTest, HitPointsLevelAndCurrenciesRefreshEveryFifteenHundredths) {
    StopAutomaticTaps();
    LoadLevel();
    // Line the test up just after a refresh.
    RunSeconds(0.15);
    Record().SetMoneyValue(1234);
    Record().SetPremiumMoneyValue(56);
    // Only 0.1 seconds after a refresh, so the old text must still stand. The next 0.06 makes
    // 0.16, just past the interval of 0.15.
    RunSeconds(0.1);
    EXPECT_EQ(TextOf("HUD/TextMoney"), "0");
    RunSeconds(0.06);
    EXPECT_EQ(TextOf("HUD/TextMoney"), "1.23K");
    EXPECT_EQ(TextOf("HUD/TextMoneyPremium"), "56");

    Block& block = *Game::Instance()->ActiveBlock;
    // A quarter of the hit points gone leaves the bar at 0.75.
    block.DoDamage(block.MaxHP * 0.25);
    RunSeconds(0.16);
    EXPECT_EQ(TextOf("HUD/TextHP"), UI::FormatNumber(block.HP, UI::Notation::Scientific) + "/" +
                                        UI::FormatNumber(block.MaxHP, UI::Notation::Scientific));
    EXPECT_NEAR(Obj("HUD/HPBar").GetComponent<engine::Image>()->FillAmount, 0.75f, 1e-6f);
}

// The read-outs format a number again only when it moves; what they are written in must still reach them.
TEST_F(LevelSceneTest, TheReadoutsFollowTheNotationTheCultureAndTheLanguage) {
    StopAutomaticTaps();
    LoadLevel();
    Record().SetMoneyValue(1234567);
    // Longer than the refresh interval of 0.15 seconds, so at least one refresh falls within each
    // of these waits.
    RunSeconds(0.2);
    EXPECT_EQ(TextOf("HUD/TextMoney"), "1.23M");
    // The money stays the same from here on, so only a read-out that also watches the notation
    // will change its text.
    UI::SetCurrentNotation(UI::Notation::Scientific);
    RunSeconds(0.2);
    EXPECT_EQ(TextOf("HUD/TextMoney"), "1.23e6");
    // German writes the decimal sign as a comma; the digits stay the same.
    GetPlatform().SetCultureName("de-DE");
    RunSeconds(0.2);
    EXPECT_EQ(TextOf("HUD/TextMoney"), "1,23e6");
    // At once when the change is raised, and at the next refresh when only the record changed.
    LocalizationManager::ChooseLanguage(Language::Korean);
    EXPECT_EQ(TextOf("HUD/TextLevel"), "레벨 1");
    Record().CurrentLanguage = "English";
    RunSeconds(0.2);
    EXPECT_EQ(TextOf("HUD/TextLevel"), "Level 1");
    // 2.345678 rounds to 2.35, and the comma shows that the culture has outlived both language
    // changes.
    Record().SetMoneyValue(2345678);
    RunSeconds(0.2);
    EXPECT_EQ(TextOf("HUD/TextMoney"), "2,35e6");
}

TEST_F(LevelSceneTest, DamageReadoutsRefreshEveryHalfSecond) {
    LoadLevel();
    // Ends on a half-second tick, which gives the waits below a known start.
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("HUD/TextTotalDPS"), "DPS: 0");
    // Buying the first digging hero raises the DPS; the read-out follows at its next half-second tick only.
    Record().SetMoneyValue(1e6);
    ASSERT_TRUE(Press("Canvas/BottomBar/ButtonUpgrades"));
    RunFrames(1);
    ASSERT_TRUE(Press("Apgreid_2/ButtonUpgrade"));
    // Taken straight after the purchase, to compare with a read-out that has not caught up yet.
    const double dps = Game::Instance()->DPS();
    ASSERT_GT(dps, 0.0);
    RunSeconds(0.3);
    EXPECT_EQ(TextOf("HUD/TextTotalDPS"), "DPS: 0");
    // 0.3 and 0.25 make 0.55 seconds, just past the next tick.
    RunSeconds(0.25);
    EXPECT_EQ(TextOf("HUD/TextTotalDPS"), "DPS: " + UI::FormatNumber(dps, UI::Notation::Scientific));
    EXPECT_EQ(TextOf("HUD/TextTapDPS"),
              "TAP: " + UI::FormatNumber(Game::Instance()->TAP_DAMAGE(), UI::Notation::Scientific));
}

TEST_F(LevelSceneTest, TheBossLevelShowsItsLevelAndTenfoldHitPoints) {
    StopAutomaticTaps();
    Record().SetLevelValue(24);
    LoadLevel();
    // The level 24 block is the measure for the boss. It is read before the record moves to 25 and
    // the blocks are set up again.
    const double ordinary = Game::Instance()->ActiveBlock->MaxHP;
    Record().SetLevelValue(25);
    Game::Instance()->ResetupBlocks();
    Block& boss = *Game::Instance()->ActiveBlock;
    boss.Setup();
    RunSeconds(0.2);
    EXPECT_EQ(TextOf("HUD/TextLevel"), "Level 25");
    // The bound is nine, a little under the tenfold, so the check does not hang on the exact
    // product.
    EXPECT_GT(boss.MaxHP, ordinary * 9.0);
    EXPECT_EQ(TextOf("HUD/TextHP"), UI::FormatNumber(boss.HP, UI::Notation::Scientific) + "/" +
                                        UI::FormatNumber(boss.MaxHP, UI::Notation::Scientific));
}

TEST_F(LevelSceneTest, SettingsTogglesTakeEffectAtOnce) {
    LoadLevel();
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    ASSERT_TRUE(Shown("Canvas/PanelSettings"));
    EXPECT_TRUE(Shown("ButtonNotationOff"));
    EXPECT_FALSE(Shown("ButtonNotationOn"));
    // The scientific form is asked for, yet 1.23M comes back: while the player's setting is off,
    // it overrules the argument.
    EXPECT_EQ(UI::FormatNumber(1234567, UI::Notation::Scientific), "1.23M");

    // A switch is a pair of buttons named for the present state, of which one is shown. Pressing
    // the Off button turns the setting on and brings up the On button in its place.
    ASSERT_TRUE(Press("ButtonNotationOff"));
    EXPECT_TRUE(Record().IsScientificNotation);
    EXPECT_EQ(UI::FormatNumber(1234567, UI::Notation::Scientific), "1.23e6");
    EXPECT_TRUE(Shown("ButtonNotationOn"));
    EXPECT_FALSE(Shown("ButtonNotationOff"));
    ASSERT_TRUE(Press("ButtonNotationOn"));
    EXPECT_FALSE(Record().IsScientificNotation);
    EXPECT_EQ(UI::FormatNumber(1234567, UI::Notation::Scientific), "1.23M");

    auto& music = GetWorld().State<MusicOutput>();
    EXPECT_TRUE(music.Playing);
    // The On button shows while music plays, so pressing it silences the music and clears IsSound.
    ASSERT_TRUE(Press("ButtonMusicOn"));
    EXPECT_FALSE(Progress::settings().IsSound);
    EXPECT_FALSE(music.Playing);
    ASSERT_TRUE(Press("ButtonMusicOff"));
    EXPECT_TRUE(music.Playing);

    ASSERT_TRUE(Press("ButtonAnimationsOn"));
    EXPECT_FALSE(Record().ShowAnimations);

    ASSERT_TRUE(Press("ButtonCombatTextOn"));
    EXPECT_FALSE(Record().ShowCombatText);
    // The panel is closed first, so that it does not lie over the mine when the tap below is made.
    // That tap uses the same point at which another test does get a number.
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    EXPECT_FALSE(Shown("Canvas/PanelSettings"));
    engine::UIInput::Of(GetWorld()).PointerDown({540.0f, 800.0f});
    engine::UIInput::Of(GetWorld()).PointerUp({540.0f, 800.0f});
    RunFrames(1);
    for (int i = 0; i < 24; ++i) {
        EXPECT_FALSE(Shown("TextDamage_" + std::to_string(i)));
    }
}

TEST_F(LevelSceneTest, ATapOnTheMineShowsAWhiteNumberThatRisesAndVanishes) {
    // Alone: numbers of automatic taps would stack it upwards or retire it.
    StopAutomaticTaps();
    LoadLevel();
    engine::UIInput::Of(GetWorld()).PointerDown({540.0f, 800.0f});
    engine::UIInput::Of(GetWorld()).PointerUp({540.0f, 800.0f});
    engine::SceneObject& number = Obj("TextDamage_0");
    ASSERT_TRUE(number.ActiveSelf());
    const auto* text = Obj("TextDamage_0/Text").GetComponent<engine::Text>();
    EXPECT_EQ(text->Color.R, 1.0f);
    EXPECT_EQ(text->Color.G, 1.0f);
    const float startY = number.GetTransform().AnchoredPosition.Y;
    RunSeconds(0.5);
    // Y grows downwards, so a rising number has a smaller Y than it started with.
    EXPECT_LT(number.GetTransform().AnchoredPosition.Y, startY - 40.0f);
    EXPECT_LT(text->Color.A, 0.6f);
    // 0.97 seconds in all, just before the number's one-second life ends: it has risen almost 100
    // units and is nearly transparent.
    RunSeconds(0.47);
    ASSERT_TRUE(number.ActiveSelf());
    EXPECT_NEAR(number.GetTransform().AnchoredPosition.Y, startY - 100.0f, 2.0f);
    EXPECT_LT(text->Color.A, 0.05f);
    // Then it is hidden and free again (automatic taps may take it straight back, from their own start).
    RunSeconds(0.05);
    EXPECT_TRUE(!number.ActiveSelf() || number.GetTransform().AnchoredPosition.Y > startY - 90.0f);
}

TEST_F(LevelSceneTest, CriticalNumbersAreRedAndANewNumberRetiresTheOldest) {
    StopAutomaticTaps();
    LoadLevel();
    UI& ui = *UI::Instance();
    // The third argument marks the hit as critical. It is false in the other calls here, and it
    // turns the number from white to red, with much red and little green.
    ui.ShowTapDamage(10, true, true, {300.0f, 900.0f});
    EXPECT_GT(Obj("TextDamage_0/Text").GetComponent<engine::Text>()->Color.R, 0.9f);
    EXPECT_LT(Obj("TextDamage_0/Text").GetComponent<engine::Text>()->Color.G, 0.3f);
    // Taps far apart each get a number, but only a handful stay alive: each new one retires the oldest.
    for (int i = 1; i < 12; ++i) {
        RunFrames(1);
        // X runs from 180 to 820 in steps of 80 and then starts again at 100, so a number never
        // appears on the spot of the one just before it.
        ui.ShowTapDamage(10 + i, true, false, {100.0f + 80.0f * static_cast<float>(i % 10), 1500.0f});
    }
    std::size_t shown = 0;
    for (std::size_t i = 0; i < ui.TextsDamage.size(); ++i) {
        shown += Shown("TextDamage_" + std::to_string(i)) ? 1 : 0;
    }
    // Twelve numbers were asked for, so the count can only match the limit if older ones have been
    // retired.
    EXPECT_EQ(shown, TextDamageStack::MaxAlive);
    for (TextDamage* number : ui.TextsDamage) {
        // The values run from 10 to 21. Those up to 16 are the seven oldest, which leaves at most
        // the five from 17 to 21.
        EXPECT_FALSE(number->Shown() && number->Value() <= 16) << "the oldest go first";
    }
    // The limit is already reached, yet a further number must still find a place.
    ui.ShowTapDamage(999999, true, false, {10.0f, 10.0f});
    bool newest = false;
    for (TextDamage* number : ui.TextsDamage) {
        newest = newest || (number->Shown() && number->Value() == 999999);
    }
    EXPECT_TRUE(newest);
}

TEST_F(LevelSceneTest, TheVersionLineOpensTheDeveloperPanelOnItsThirtiethPress) {
    LoadLevel();
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    // The press after this loop is the thirtieth; 29 must not be enough.
    for (int i = 0; i < 29; ++i) {
        ASSERT_TRUE(Press("PanelSettings/ButtonCounter"));
    }
    EXPECT_FALSE(Shown("PanelSettings/ObjCheats"));
    ASSERT_TRUE(Press("PanelSettings/ButtonCounter"));
    EXPECT_TRUE(Shown("PanelSettings/ObjCheats"));

    Record().SetMoneyValue(5);
    const double allMoney = Record().AllMoneyGot;
    ASSERT_TRUE(Press("ObjCheats/ButtonCheat"));
    // The cheat raises both the money in hand and the total ever earned, each by 1e10.
    EXPECT_EQ(Record().MoneyValue(), 5 + 1e10);
    EXPECT_EQ(Record().AllMoneyGot, allMoney + 1e10);

    Record().SetLevelValue(40);
    // The reset asks first; "No" keeps everything.
    ASSERT_TRUE(Press("ObjCheats/ButtonResetGame"));
    ASSERT_TRUE(Shown("Canvas/ConfirmDialog"));
    ASSERT_TRUE(Press("ConfirmDialog/Box/ButtonNo"));
    // The dialog's answer is given a couple of frames to take effect before the scene is looked
    // at.
    RunFrames(2);
    EXPECT_FALSE(Shown("Canvas/ConfirmDialog"));
    EXPECT_EQ(Record().LevelValue(), 40);
    ASSERT_TRUE(Press("ObjCheats/ButtonResetGame"));
    ASSERT_TRUE(Press("ConfirmDialog/Box/ButtonYes"));
    RunFrames(2);
    EXPECT_EQ(Record().LevelValue(), 1);
    EXPECT_EQ(Record().MoneyValue(), 0.0);
    // The scene was built again: the settings panel is closed and the counter starts over, and the new player
    // starts with the first lesson.
    EXPECT_FALSE(Shown("Canvas/PanelSettings"));
    EXPECT_TRUE(Shown("Canvas/ObjTutorialText"));
    // With the lessons finished and the scene loaded again, no lesson stands in the way of the
    // settings button. The developer panel must then be closed, as the scene is a new one.
    TutorialProgress::FinishAll();
    GetWorld().Scenes().LoadSceneNow(LevelScene::Name);
    RunFrames(1);
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    EXPECT_FALSE(Shown("PanelSettings/ObjCheats"));
}

TEST_F(LevelSceneTest, ThePromoCodePanelOpensFromTheTenthPressOn) {
    LoadLevel();
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(Press("ButtonShowPromoCode"));
    }
    EXPECT_FALSE(Shown("Canvas/PanelPromoCode"));
    ASSERT_TRUE(Press("ButtonShowPromoCode"));
    EXPECT_TRUE(Shown("Canvas/PanelPromoCode"));
    ASSERT_TRUE(Press("PanelPromoCode/ButtonClose"));
    EXPECT_FALSE(Shown("Canvas/PanelPromoCode"));
    // One press is enough now, so closing the panel does not start the count again.
    ASSERT_TRUE(Press("ButtonShowPromoCode"));
    EXPECT_TRUE(Shown("Canvas/PanelPromoCode"));
}

TEST_F(LevelSceneTest, EscapeClosesTheTopPanelAndFeatureButtonsSwitchPanels) {
    LoadLevel();
    ASSERT_TRUE(Press("Canvas/BottomBar/ButtonUpgrades"));
    EXPECT_TRUE(Shown("Canvas/PanelUpgrades"));
    // Opening one panel closes the other, so they are not stacked here.
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    EXPECT_TRUE(Shown("Canvas/PanelSettings"));
    EXPECT_FALSE(Shown("Canvas/PanelUpgrades"));
    engine::UIInput::Of(GetWorld()).Key(engine::UIKey::Escape);
    EXPECT_FALSE(Shown("Canvas/PanelSettings"));
    // With no panel left open, a further Escape must change nothing, and above all not bring the
    // settings back.
    engine::UIInput::Of(GetWorld()).Key(engine::UIKey::Escape);
    EXPECT_FALSE(Shown("Canvas/PanelSettings"));
}

TEST_F(LevelSceneTest, EscapePressesOnlyACloseButtonThePlayerCouldPress) {
    LoadLevel();
    // Each call is checked without running a frame, so the key has to act at once.
    auto escape = [this] { engine::UIInput::Of(GetWorld()).Key(engine::UIKey::Escape); };
    ASSERT_TRUE(Press("BottomBar/ButtonUpgrades"));
    // A lesson hides the close button, or a lock disables it: the panel stays.
    Obj("PanelUpgrades/ButtonClose").SetActive(false);
    escape();
    EXPECT_TRUE(Shown("Canvas/PanelUpgrades"));
    Obj("PanelUpgrades/ButtonClose").SetActive(true);
    Obj("PanelUpgrades/ButtonClose").GetComponent<engine::Button>()->Interactable = false;
    escape();
    EXPECT_TRUE(Shown("Canvas/PanelUpgrades"));
    Obj("PanelUpgrades/ButtonClose").GetComponent<engine::Button>()->Interactable = true;

    // The hero's skills over the hero list: Esc closes the skills panel through its button, not one of its rows.
    UIPanelHeroSkills::Find()->Show(1);
    escape();
    EXPECT_FALSE(Shown("Canvas/UIPanelHeroSkills"));
    // Asks for the row's own flag, because the panel around it is hidden by now and Shown would be
    // false in any case.
    EXPECT_TRUE(Obj("UIPanelHeroSkills/Scroll/Content/UIPanelHeroSkillItem_6").ActiveSelf());
    EXPECT_TRUE(Shown("Canvas/PanelUpgrades"));
    // The hero list has become the top panel, so the same key now closes it.
    escape();
    EXPECT_FALSE(Shown("Canvas/PanelUpgrades"));
}

// A level and prestige state, with the buttons expected to be visible and those expected to accept
// a press. BoostersUsable is checked on two buttons, the boosters and the gems usage.
struct GateCase {
    int Level;
    bool Prestige;
    bool DoPrestigeShown, SkinsShown, WeaponsShown, BoostersUsable, MercenariesUsable, ArchaeologistsUsable;
};

TEST_F(LevelSceneTest, TheGateUnlocksFeatureButtonsByLevelAndPrestige) {
    // Without a prestige each step opens one thing more: boosters by 22, skins by 30, mercenaries
    // by 33, weapons by 38 and the prestige itself by 51. In the last case, level 2 after a
    // prestige, skins, mercenaries, the prestige button and its upgrades are open, while weapons
    // and boosters wait for the level.
    const GateCase cases[] = {
        {1, false, false, false, false, false, false, false}, {22, false, false, false, false, true, false, false},
        {30, false, false, true, false, true, false, false},  {33, false, false, true, false, true, true, false},
        {38, false, false, true, true, true, true, false},    {51, false, true, true, true, true, true, false},
        {2, true, true, true, false, false, true, true},
    };
    // The gate alone: the lessons it starts are only noted, so none takes the screen over.
    auto lessonHook = FeatureHooks::Get().StartTutorial.Install([](const std::string&) {});
    LoadLevelAfterIntroduction();
    for (const GateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.Level << (c.Prestige ? " after a prestige" : ""));
        Record().SetLevelValue(c.Level);
        Record().DonePrestige = c.Prestige;
        // The gate looks every half second, so one pass falls within this wait. The cases share
        // one scene, and the last also shows that a button opened at level 51 is locked again at
        // level 2.
        RunSeconds(0.55);
        EXPECT_EQ(Shown("BottomBar/ButtonDoPrestige"), c.DoPrestigeShown);
        EXPECT_EQ(Shown("BottomBar/ButtonSkins"), c.SkinsShown);
        EXPECT_EQ(Shown("BottomBar/ButtonWeapons"), c.WeaponsShown);
        EXPECT_EQ(Usable("BottomBar/ButtonBoosters"), c.BoostersUsable);
        EXPECT_EQ(Usable("BottomBar/ButtonGemsUsage"), c.BoostersUsable);
        EXPECT_EQ(Usable("BottomBar/ButtonMercenaries"), c.MercenariesUsable);
        EXPECT_EQ(Usable("BottomBar/ButtonPrestigeUpgrades"), c.ArchaeologistsUsable);
    }
    EXPECT_FALSE(Usable("BottomBar/ButtonSkills"));
    EXPECT_FALSE(Usable("BottomBar/ButtonShop"));
}

} // namespace

namespace {

class MainScreenMarksTest : public LevelSceneFixture {};

TEST_F(MainScreenMarksTest, TheMercenaryMarkIsAskedASecondInAndThenEveryMinute) {
    int asked = 0;
    bool change = false;
    // Captures by reference, so the test can count the questions and change the answer while the
    // scene runs.
    auto mercenaryHook = FeatureHooks::Get().MercenaryChangePending.Install([&] {
        ++asked;
        return change;
    });
    LoadLevel();
    RunSeconds(0.9);
    EXPECT_EQ(asked, 0);
    // Reaches 1.1 seconds, just past the first question at one second.
    RunSeconds(0.2);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Shown("ObjMissionsNotification"));
    // At 60.1 seconds the second question, due a minute after the first, has not come yet. The 1.1
    // seconds further down carry the clock past it.
    RunSeconds(59.0);
    EXPECT_EQ(asked, 1);
    change = true;
    RunSeconds(1.1);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Shown("ObjMissionsNotification"));
    // A reported change holds the mark until the mercenaries panel has been looked at.
    RunSeconds(120.0);
    EXPECT_EQ(asked, 2);
    change = false;
    UI::Instance()->ResetMercenaryNotificationChange();
    // The reset asks at once, with no frame run in between.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(Shown("ObjMissionsNotification"));
}

TEST_F(MainScreenMarksTest, ANewPlayerSeesTheDailyBonusOnlyFromLevel36) {
    // A bonus is always waiting here, so only the level can keep the button hidden.
    auto dailyBonusClaimableHook = FeatureHooks::Get().DailyBonusClaimable.Install([] { return true; });
    StopAutomaticTaps();
    Record().SetLevelValue(35);
    LoadLevel();
    EXPECT_FALSE(Shown("HUD/ButtonDailyBonus"));
    // Passes the ten-second check once, so the button stays hidden through a real check and not
    // for want of one.
    RunSeconds(10.1);
    EXPECT_FALSE(Shown("HUD/ButtonDailyBonus"));
    Record().SetLevelValue(36);
    RunSeconds(10.0);
    EXPECT_TRUE(Shown("HUD/ButtonDailyBonus"));
}

TEST_F(MainScreenMarksTest, AfterAPrestigeTheDailyBonusShowsAtOnce) {
    auto dailyBonusClaimableHook = FeatureHooks::Get().DailyBonusClaimable.Install([] { return true; });
    Record().DonePrestige = true;
    LoadLevel();
    // No time is run after the load, unlike for a new player, whose button waits for a later
    // check.
    EXPECT_TRUE(Shown("HUD/ButtonDailyBonus"));
}

TEST_F(MainScreenMarksTest, TheFirstCollectableAchievementUnlocksItsButtonAndLesson) {
    std::vector<std::string> lessons;
    auto startTutorialHook =
        FeatureHooks::Get().StartTutorial.Install([&](const std::string& lesson) { lessons.push_back(lesson); });
    bool collectable = false;
    auto anyAchievementCollectableHook =
        FeatureHooks::Get().AnyAchievementCollectable.Install([&] { return collectable; });
    LoadLevelAfterIntroduction();
    EXPECT_FALSE(Usable("BottomBar/ButtonAchievements"));
    collectable = true;
    RunSeconds(0.55);
    // The installed hook only notes the lesson's name, so the gate itself must have set this flag.
    EXPECT_TRUE(Record().DoneTutAchievements);
    EXPECT_TRUE(Usable("BottomBar/ButtonAchievements"));
    EXPECT_TRUE(Shown("ObjTutorialNotification"));
    EXPECT_EQ(std::count(lessons.begin(), lessons.end(), "Achievements"), 1);
    // Two more passes with the achievement still waiting must not start the lesson a second time.
    RunSeconds(1.0);
    EXPECT_EQ(std::count(lessons.begin(), lessons.end(), "Achievements"), 1);
    collectable = false;
    RunSeconds(0.55);
    // The mark follows the hook's present answer and goes once nothing is left to collect.
    EXPECT_FALSE(Shown("ObjTutorialNotification"));
}

} // namespace

namespace {

class InitSceneTest : public LevelSceneFixture {};

TEST_F(InitSceneTest, TheFirstSceneWaitsAFrameAndASecondThenLoadsTheGame) {
    // Registered first, because the scenes are loaded by name below and the first one loads the
    // next in its turn.
    LevelScene::RegisterScenes(GetWorld());
    GetWorld().Scenes().LoadSceneNow("Init");
    RunSeconds(0.9);
    EXPECT_EQ(GetWorld().Scenes().ActiveSceneName(), "Init");
    // 1.1 seconds in all, which covers the wait of one second and the frame before it.
    RunSeconds(0.2);
    EXPECT_EQ(GetWorld().Scenes().ActiveSceneName(), "Level");
    EXPECT_NO_THROW(Obj("Canvas/HUD/TextLevel"));
}

TEST_F(MainScreenMarksTest, TheGateStartsOneLessonAPassAndRunsWithTheBottomBarHidden) {
    std::vector<std::string> lessons;
    auto lessonHook =
        FeatureHooks::Get().StartTutorial.Install([&](const std::string& lesson) { lessons.push_back(lesson); });
    bool collectable = true;
    auto achievementHook = FeatureHooks::Get().AnyAchievementCollectable.Install([&] { return collectable; });
    // Skins (level 30 on), mercenaries (above 32) and evacuation (above 50) are all due, and an achievement waits.
    Record().SetLevelValue(60);
    StopAutomaticTaps();
    LoadLevelAfterIntroduction();
    ASSERT_EQ(lessons, std::vector<std::string>{"Skins"}) << "the first pass, when the gate wakes";
    // A lesson hides the bottom bar; the gate goes on, still one lesson a pass.
    Obj("Canvas/BottomBar").SetActive(false);
    // The extra 0.05 moves the test off the moment of a pass, so each wait of 0.5 below holds
    // exactly one.
    RunSeconds(0.55);
    // The hook does not mark the lesson done, so the next pass starts Skins again.
    EXPECT_EQ(lessons, (std::vector<std::string>{"Skins", "Skins"}));
    EXPECT_FALSE(Record().DoneTutAchievements) << "left for a pass that starts no other lesson";
    // Each lesson marks itself done when it starts; here the test does it for them.
    Record().DoneTutSkins = true;
    // With Skins done, the pass starts the evacuation lesson, which goes by the name "Prestige".
    // Marking that done brings Mercenaries, and only then does the waiting achievement get its
    // turn.
    RunSeconds(0.5);
    Record().DoneTutEvacuation = true;
    RunSeconds(0.5);
    Record().DoneTutMercenaries = true;
    RunSeconds(0.5);
    EXPECT_EQ(lessons, (std::vector<std::string>{"Skins", "Skins", "Prestige", "Mercenaries", "Achievements"}));
    EXPECT_TRUE(Record().DoneTutAchievements);
}

TEST_F(MainScreenMarksTest, APlayerWhoHasDoneTheLessonsIsOfferedNone) {
    std::vector<std::string> lessons;
    auto lessonHook =
        FeatureHooks::Get().StartTutorial.Install([&](const std::string& lesson) { lessons.push_back(lesson); });
    auto achievementHook = FeatureHooks::Get().AnyAchievementCollectable.Install([] { return true; });
    Record().SetLevelValue(10);
    Record().SetMoneyValue(1000); // the first miner is affordable and not bought
    StopAutomaticTaps();
    LoadLevel();
    // Long enough for two passes of the gate, besides the one when it wakes.
    RunSeconds(1.1);
    // The message is built only when the check fails, that is when the list has an entry, so front
    // is valid there.
    EXPECT_TRUE(lessons.empty()) << lessons.front();
}

} // namespace

namespace {

// On a real store: an import keeps the record it replaces as a backup, which only a store with backups can.
class SettingsTransferTest : public LevelSceneFixture {
protected:
    SettingsTransferTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "deepdig-transfer-XXXXXX").string();
        // mkdtemp writes the unique ending over the X characters in place, so it needs the
        // string's own writable buffer.
        folder = mkdtemp(pattern.data());
        std::string error;
        auto store = engine::SqliteKeyValueStore::Open((folder / "progress.db").string(), error);
        // ASSERT cannot be used here, as it returns a value from the function and a constructor
        // cannot do that.
        EXPECT_TRUE(store) << error;
        GetWorld().SetStore(std::move(store));
    }
    ~SettingsTransferTest() override {
        // Replacing the store lets go of the database before its folder is deleted, and leaves the
        // world with a working store for the base class to shut down.
        GetWorld().SetStore(std::make_unique<engine::MemoryKeyValueStore>());
        std::error_code ec;
        // This overload reports a failure through ec and not by an exception, which must not leave
        // a destructor.
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

TEST_F(SettingsTransferTest, TheSaveGoesToTheClipboardAndComesBackOnlyWhenItReads) {
    LoadLevel();
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    EXPECT_TRUE(Progress::settings().IsSoundEffects);
    ASSERT_TRUE(Press("RowSoundEffects/ButtonSoundEffectsOn"));
    EXPECT_FALSE(Progress::settings().IsSoundEffects);
    EXPECT_TRUE(Shown("RowSoundEffects/ButtonSoundEffectsOff"));

    Record().SetMoneyValue(123);
    ASSERT_TRUE(Press("PanelSettings/ButtonCopySave"));
    EXPECT_TRUE(Shown("Canvas/MessageBox"));
    // Closes the message, so that a box seen after the paste below must be a new one.
    ASSERT_TRUE(Press("MessageBox/Box/ButtonOk"));
    const std::string copied = GetPlatform().GetClipboardText().value_or("");
    EXPECT_NE(copied.find("DeepdigSave"), std::string::npos);

    // A damaged text is refused and the game stays as it is.
    Record().SetMoneyValue(5);
    GetPlatform().SetClipboardText(copied.substr(0, copied.size() / 2));
    ASSERT_TRUE(Press("PanelSettings/ButtonPasteSave"));
    ASSERT_TRUE(Press("ConfirmDialog/Box/ButtonYes"));
    RunFrames(2);
    EXPECT_TRUE(Shown("Canvas/MessageBox"));
    EXPECT_EQ(Record().MoneyValue(), 5);

    GetPlatform().SetClipboardText(copied);
    // The refusal's message is closed first; otherwise the check for no message after the good
    // paste would find the old one.
    ASSERT_TRUE(Press("MessageBox/Box/ButtonOk"));
    ASSERT_TRUE(Press("PanelSettings/ButtonPasteSave"));
    ASSERT_TRUE(Press("ConfirmDialog/Box/ButtonYes"));
    RunFrames(2);
    // A message here would mean a refusal, so its text is printed to tell why.
    EXPECT_FALSE(Shown("Canvas/MessageBox")) << TextOf("MessageBox/Box/TextMessage");
    EXPECT_EQ(Record().MoneyValue(), 123);
    EXPECT_FALSE(Shown("Canvas/PanelSettings")) << "the scene started again with the pasted game";
}

} // namespace

namespace {

class ScreenShapeTest : public LevelSceneFixture {};

// On a tablet's shorter canvas the hero list is shorter, so the active block stays in view over it.
TEST_F(ScreenShapeTest, OnATabletTheActiveBlockStaysInViewOverTheHeroList) {
    struct Case {
        int Width;
        int Height;
    };
    for (const Case& c : {Case{768, 1024}, Case{540, 960}, Case{1080, 2340}, Case{360, 640}}) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height);
        // Set before the load, so that each scene is laid out for the new window. 768x1024 is the
        // short, wide shape, 540x960 and 360x640 share the ratio 9:16, and 1080x2340 is taller
        // still.
        GetWorld().State<engine::ScreenInfo>().SetWindowSize(c.Width, c.Height);
        LoadLevel();
        ASSERT_TRUE(Press("BottomBar/ButtonUpgrades"));
        RunFrames(2);
        const engine::Rect canvas = GetWorld().State<engine::ScreenInfo>().CanvasRect();
        // Both rectangles are worked out against the same canvas, which makes their edges
        // comparable.
        const engine::Rect panel = engine::RectTransform::WorldRect(Obj("Canvas/PanelUpgrades"), canvas);
        const engine::Rect block = engine::RectTransform::WorldRect(Game::Instance()->ActiveBlock->Object(), canvas);
        // With Y growing downwards, the block's lower edge may touch the top of the list but not
        // go below it.
        EXPECT_LE(block.Bottom(), panel.Top());
    }
}

} // namespace
