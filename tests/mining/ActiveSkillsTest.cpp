/*
 * Checks the six timed skills through SkillsManager's static calls, which read bought hero slots
 * and use times from the player record and the time from a clock the tests move by hand. The tests
 * buy a slot, activate the skill, then shift the clock to either side of the moments where it
 * stops running and where it becomes usable again. The panel and block tests also load the level
 * scene, so whatever the record must supply at scene start has to be written before LoadLevel. The
 * relaunch tests put the record in a database file and ask the same questions from a second World
 * opened on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/time/ManualClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "mining/Block.h"
#include "mining/Game.h"
#include "mining/SkillsManager.h"
#include "mining/UIPanelHeroSkills.h"
#include "prestige/PrestigeCoefficients.h"
#include "prestige/PrestigeUpgradeType.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"
#include "support/LevelSceneFixture.h"
#include "weapons/WeaponFactors.h"
#include "weapons/WeaponsManager.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using T = SkillType;

// Owner hero and slot count of each active skill, in skill order.
struct Owner {
    // Position and Slot both count from 1, so array lookups subtract 1. Slot is also the number of
    // bought slots that gives the skill, because a hero's purchases are stored as one count.
    SkillType Type;
    int Position;
    int Slot;
    // Seconds before any reduction; the prestige coefficient multiplies it, so 1200 with 0.75
    // becomes 900.
    float Cooldown;
};
// Row order matters: row k is compared with ActiveSkillType(k + 1), and the loop runs up to
// ActiveSkillCount, so a new active skill needs its row here at the same place.
constexpr Owner Owners[] = {
    {T::ActiveAutoClick, 1, 2, 600},        {T::ActiveBonusDPS, 4, 2, 600},
    {T::ActiveBonusGold, 7, 3, 1200},       {T::ActiveBonusTapCritChance, 12, 4, 1200},
    {T::ActiveBonusTapDamage, 16, 2, 1200}, {T::ActiveMinusBlockHP, 21, 5, 900},
};

class ActiveSkillsTest : public LevelSceneFixture {
protected:
    // Sets the owning hero's count to exactly the slot that holds the skill, overwriting any
    // earlier count for this hero. A type without a row in Owners leaves the record as it was.
    void Own(SkillType type) {
        for (const Owner& o : Owners) {
            if (o.Type == type) {
                Record().HeroSkillsBought[static_cast<std::size_t>(o.Position - 1)] = o.Slot;
            }
        }
    }
    // Moves the clock without running a frame. SkillsManager answers by the new time at once, but
    // panel texts and buttons need a RunFrames afterwards to catch up.
    void Skip(double seconds) { GetClock().Advance(TimeSpan::FromSeconds(seconds)); }
};

TEST_F(ActiveSkillsTest, EachSkillIsOwnedOnceItsHeroSlotIsBought) {
    for (int k = 0; k < SkillsManager::ActiveSkillCount; ++k) {
        const Owner& o = Owners[k];
        SCOPED_TRACE(SkillTypeName(o.Type));
        EXPECT_EQ(SkillsManager::ActiveSkillType(k + 1), o.Type);
        EXPECT_EQ(
            SkillsManager::HeroSkills()[static_cast<std::size_t>(o.Position - 1)][static_cast<std::size_t>(o.Slot - 1)],
            o.Type);
        // One slot short must not be enough: for ActiveMinusBlockHP hero 21 gets 4, which does not
        // own it, and then 5, which does.
        Record().HeroSkillsBought[static_cast<std::size_t>(o.Position - 1)] = o.Slot - 1;
        EXPECT_FALSE(SkillsManager::IsActiveSkillOwned(o.Type));
        Record().HeroSkillsBought[static_cast<std::size_t>(o.Position - 1)] = o.Slot;
        EXPECT_TRUE(SkillsManager::IsActiveSkillOwned(o.Type));
        EXPECT_EQ(SkillsManager::GetActiveSkillDuration(o.Type), 30.0f);
        EXPECT_EQ(SkillsManager::GetActiveSkillCooldown(o.Type), o.Cooldown);
    }
    EXPECT_EQ(SkillsManager::GetActiveSkillName(T::ActiveBonusTapDamage), "Fast&Furious pickaxe");
    EXPECT_EQ(SkillsManager::GetActiveSkillDescription(T::ActiveMinusBlockHP),
              "Reduces blocks hp by 50% for {X} seconds");
}

TEST_F(ActiveSkillsTest, OtherTypesAreNeitherOwnedNorRunning) {
    // Every hero gets 6 bought slots, more than the highest slot in Owners, so a false answer
    // below cannot come from a missing purchase.
    std::fill(Record().HeroSkillsBought.begin(), Record().HeroSkillsBought.end(), 6);
    // The last value matches no row of the table and stands for a corrupt or unknown type, which
    // has to be answered without failing.
    for (SkillType type : {T::DamageX2, T::DPS, T::Skill, T::CritMultiplierClick, static_cast<SkillType>(99)}) {
        SkillsManager::ActivateSkill(type);
        EXPECT_FALSE(SkillsManager::IsActiveSkillOwned(type));
        EXPECT_FALSE(SkillsManager::IsActiveSkillActivated(type));
        // MinValue is the mark for a skill that was never used, so this shows that ActivateSkill
        // recorded nothing for these types.
        EXPECT_EQ(SkillsManager::GetActiveSkillTimeUsed(type), DateTime::MinValue());
        EXPECT_EQ(SkillsManager::GetActiveSkillDuration(type), 1.0f);
        EXPECT_EQ(SkillsManager::GetActiveSkillCooldown(type), 1.0f);
        EXPECT_EQ(SkillsManager::GetActiveSkillName(type), "");
    }
}

// The prestige bonus is added first and the weapon multiplies the sum: (30 + 4) × 1.25 = 42.5 s
// for gold, 30 × 1.25 = 37.5 s for auto click, whose own bonus is untouched.
// GetActiveSkillDuration leaves the weapon out; only the effective duration includes it.
TEST_F(ActiveSkillsTest, ArchaeologistsAndTheWeaponStretchTheTimes) {
    PrestigeCoefficients::Get().ActiveSkill3BonusTime = 4.0f;
    PrestigeCoefficients::Get().SkillsCooldownReductionCoof = 0.75f;
    WeaponFactors::Get().SkillsDuration = 1.25f;
    EXPECT_EQ(SkillsManager::GetActiveSkillDuration(T::ActiveBonusGold), 34.0f);
    EXPECT_EQ(SkillsManager::GetActiveSkillEffectiveDuration(T::ActiveBonusGold), 42.5f);
    EXPECT_EQ(SkillsManager::GetActiveSkillEffectiveDuration(T::ActiveAutoClick), 37.5f);
    EXPECT_EQ(SkillsManager::GetActiveSkillCooldown(T::ActiveBonusGold), 900.0f);
}

// Both limits are pinned to the millisecond. The skill still runs at exactly 30 s and has stopped
// at 30.001 s; it is refused at 599.999 s and allowed at exactly 600 s. The cooldown is counted
// from the use, not from the end of the run.
TEST_F(ActiveSkillsTest, ASkillRunsThenCoolsDownThenIsReady) {
    Own(T::ActiveBonusDPS);
    EXPECT_FALSE(SkillsManager::IsActiveSkillActivated(T::ActiveBonusDPS)); // never used
    EXPECT_TRUE(SkillsManager::CanActivateSkill(T::ActiveBonusDPS));

    SkillsManager::ActivateSkill(T::ActiveBonusDPS);
    EXPECT_EQ(Record().TimeUsedActiveSkill2, StartTime());
    EXPECT_TRUE(SkillsManager::IsActiveSkillActivated(T::ActiveBonusDPS));
    EXPECT_FALSE(SkillsManager::CanActivateSkill(T::ActiveBonusDPS));
    EXPECT_FALSE(SkillsManager::IsActiveSkillActivated(T::ActiveAutoClick));

    Skip(30.0); // runs for exactly 30 s
    EXPECT_TRUE(SkillsManager::IsActiveSkillActivated(T::ActiveBonusDPS));
    Skip(0.001);
    EXPECT_FALSE(SkillsManager::IsActiveSkillActivated(T::ActiveBonusDPS));
    EXPECT_FALSE(SkillsManager::CanActivateSkill(T::ActiveBonusDPS));
    // 30.001 s have already passed, so this brings the total to 599.999 s.
    Skip(600.0 - 30.001 - 0.001);
    EXPECT_FALSE(SkillsManager::CanActivateSkill(T::ActiveBonusDPS));
    Skip(0.001);
    EXPECT_TRUE(SkillsManager::CanActivateSkill(T::ActiveBonusDPS));
}

// Being ready takes both conditions: the cooldown is over and the skill no longer runs. At 25 s
// the 24 s cooldown has passed but the 30 s run has not, so a second use is refused; at 30.5 s
// both are over.
TEST_F(ActiveSkillsTest, ASkillLongerThanItsCooldownIsReadyWhenItEnds) {
    Own(T::ActiveAutoClick);
    PrestigeCoefficients::Get().SkillsCooldownReductionCoof = 0.04f; // 24 s of cooldown
    SkillsManager::ActivateSkill(T::ActiveAutoClick);
    Skip(25.0);
    EXPECT_TRUE(SkillsManager::IsActiveSkillActivated(T::ActiveAutoClick));
    EXPECT_FALSE(SkillsManager::CanActivateSkill(T::ActiveAutoClick));
    Skip(5.5);
    EXPECT_TRUE(SkillsManager::CanActivateSkill(T::ActiveAutoClick));
}

// An hour back makes the time since the use negative, which still counts as within the 30 s. The
// use time itself is not moved, so the skill ends once the clock reads more than 30 s past it,
// here at 31 s.
TEST_F(ActiveSkillsTest, AClockSetBackKeepsTheSkillRunningUntilItPassesTheUseAgain) {
    Own(T::ActiveBonusGold);
    SkillsManager::ActivateSkill(T::ActiveBonusGold);
    GetClock().SetNow(StartTime() - TimeSpan(1, 0, 0));
    EXPECT_TRUE(SkillsManager::IsActiveSkillActivated(T::ActiveBonusGold));
    GetClock().SetNow(StartTime() + TimeSpan(0, 0, 31));
    EXPECT_FALSE(SkillsManager::IsActiveSkillActivated(T::ActiveBonusGold));
}

TEST_F(ActiveSkillsTest, TheSkillsPanelShowsLockedReadyRunningAndCooldown) {
    Own(T::ActiveAutoClick);
    LoadLevel();
    Obj("PanelActiveSkills").SetActive(true);
    // The item number is the skill number: item 1 is ActiveAutoClick, bought above, and item 2 is
    // ActiveBonusDPS, which stays locked.
    const std::string item1 = "PanelActiveSkills/Scroll/Content/UIActiveSkillItem_1/";
    const std::string item2 = "PanelActiveSkills/Scroll/Content/UIActiveSkillItem_2/";

    EXPECT_EQ(TextOf(item1 + "TextName"), "Tap-a-geddon");
    EXPECT_EQ(TextOf(item1 + "TextDescription"), "Automatically tap 10 times per second for 30 seconds");
    EXPECT_FALSE(Shown(item1 + "ObjLocked"));
    EXPECT_TRUE(Usable(item1 + "ButtonActivate"));
    EXPECT_FALSE(Shown(item1 + "TextCooldown"));
    EXPECT_FALSE(Shown(item1 + "ObjActive"));
    EXPECT_TRUE(Shown(item2 + "ObjLocked"));
    EXPECT_FALSE(Usable(item2 + "ButtonActivate"));
    // The press must be refused and also leave no use time behind, which the next check reads from
    // the record.
    EXPECT_FALSE(Press(item2 + "ButtonActivate"));
    EXPECT_EQ(Record().TimeUsedActiveSkill2, DateTime::MinValue());

    EXPECT_TRUE(Press(item1 + "ButtonActivate"));
    EXPECT_TRUE(SkillsManager::IsActiveSkillActivated(T::ActiveAutoClick));
    // No frame has run since the press, so the click itself has to refresh the item.
    EXPECT_EQ(TextOf(item1 + "TextCooldown"), "Remaining: 30 sec");
    RunFrames(1);
    // The seconds are cut off, not rounded: after one short frame a little under 30 s remains,
    // shown as 29.
    EXPECT_EQ(TextOf(item1 + "TextCooldown"), "Remaining: 29 sec");
    EXPECT_TRUE(Shown(item1 + "ObjActive"));
    EXPECT_TRUE(Shown(item1 + "ButtonActivate/FillActive"));
    EXPECT_FALSE(Usable(item1 + "ButtonActivate"));
    EXPECT_FALSE(Press(item1 + "ButtonActivate"));

    // With the frame above, slightly more than 30.5 s have passed since the use. About 569.5 s of
    // the 600 s remain, which the text below cuts down to 09:29.
    RunSeconds(30.5);
    EXPECT_FALSE(Shown(item1 + "ObjActive"));
    EXPECT_FALSE(Shown(item1 + "ButtonActivate/FillActive"));
    EXPECT_FALSE(Usable(item1 + "ButtonActivate"));
    // The cooldown counts down to the moment the button is usable again, 600 s after the use.
    EXPECT_EQ(TextOf(item1 + "TextCooldown"), "Cooldown 09:29");

    // Brings the total just past 600 s; the single frame after it lets the panel notice.
    Skip(570.0);
    RunFrames(1);
    EXPECT_FALSE(Shown(item1 + "TextCooldown"));
    EXPECT_TRUE(Usable(item1 + "ButtonActivate"));
    EXPECT_EQ(Obj(item1 + "ButtonActivate/FillActive").GetComponent<engine::Image>()->FillAmount, 1.0f);
}

TEST_F(ActiveSkillsTest, DescriptionsShowTheRunningDuration) {
    // The gold skill's archaeologist at level 2: 4 s more, counted from the scene start.
    Record().UpgradesPrestige[static_cast<std::size_t>(PrestigeUpgradeType::ActiveSkill3Duration)] = 2;
    // The gold pickaxe lengthens skills by 25 %; the scene start takes it from the equipped weapon.
    WeaponsManager::FindRecord(Record(), "Good_2")->IsBought = true;
    Record().CurrentWeaponID = "Good_2";
    // Upgrades is indexed by the hero's number itself, unlike HeroSkillsBought, which is indexed
    // by the number minus 1.
    Record().Upgrades[7] = 50;
    LoadLevel();
    Obj("PanelActiveSkills").SetActive(true);
    // 42.5 s: rounded half to even on the button, written out in the hero's skill list.
    EXPECT_EQ(TextOf("UIActiveSkillItem_3/TextDescription"), "Increases gold earned by 150% for 42 seconds");
    // 30 × 1.25 = 37.5 s goes up to 38 while 42.5 s goes down to 42, since a half goes to the even
    // neighbour. Plain rounding up would give 43 for gold.
    EXPECT_EQ(TextOf("UIActiveSkillItem_1/TextDescription"), "Automatically tap 10 times per second for 38 seconds");
    UIPanelHeroSkills::Find()->Show(7);
    EXPECT_EQ(TextOf("UIPanelHeroSkillItem_3/TextDescription"), "Increases gold earned by 150% for 42.5 seconds");
}

// Activation halves the hit points of the block already standing, with no frame in between. The
// end of the skill does not give them back: after 31 s and a frame the block still has half.
TEST_F(ActiveSkillsTest, WeakeningTheBlocksAppliesAtOnceAndStaysOnThoseBlocks) {
    Own(T::ActiveMinusBlockHP);
    LoadLevel();
    Game& game = *Game::Instance();
    const double full = game.ActiveBlock->MaxHP;
    SkillsManager::ActivateSkill(T::ActiveMinusBlockHP);
    EXPECT_EQ(game.ActiveBlock->MaxHP, full * 0.5);
    Skip(31.0);
    RunFrames(1);
    EXPECT_FALSE(SkillsManager::IsActiveSkillActivated(T::ActiveMinusBlockHP));
    EXPECT_EQ(game.ActiveBlock->MaxHP, full * 0.5);
}

// A skill used before the game closed carries on, or not, by the time of the next start.
class ActiveSkillsRelaunchTest : public ActiveSkillsTest {
protected:
    // The process id and the test name keep test processes running at the same time out of each
    // other's files. Whatever an earlier run left under the same name is removed, so the test
    // starts without saved progress.
    ActiveSkillsRelaunchTest()
        : dir(std::filesystem::temp_directory_path() /
              ("deepdig-skills-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(dir);
        path = (dir / "progress.db").string();
    }
    ~ActiveSkillsRelaunchTest() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<engine::SqliteKeyValueStore> OpenStore() {
        std::string error;
        auto store = engine::SqliteKeyValueStore::Open(path, error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is only
        // recorded, together with its message, and the empty pointer is still returned.
        EXPECT_TRUE(store) << error;
        return store;
    }

    // Plays until `type` has been used at the fixture's start time, then quits as a player would.
    void PlayAndQuit(SkillType type) {
        // The file store goes in before anything is bought or used. By the time Quit returns, the
        // purchase and the use time must be in that file, because the relaunch has no other source
        // for them.
        GetWorld().SetStore(OpenStore());
        Own(type);
        LoadLevel();
        SkillsManager::ActivateSkill(type);
        GetWorld().Quit();
        // The first game process ends and lets go of the file.
        GetWorld().SetStore(std::make_unique<engine::MemoryKeyValueStore>());
    }

    // Carries both answers out of RelaunchAt as plain values, since the World they were asked in
    // is gone when it returns.
    struct Relaunched {
        bool Running;
        bool Ready;
    };
    Relaunched RelaunchAt(DateTime now, SkillType type) {
        engine::World next;
        // Makes the new World the one that SkillsManager's static calls work on. It is declared
        // after `next`, so it is destroyed first and the fixture's World is current again before
        // `next` goes away.
        engine::WorldScope scope(next);
        next.SetStore(OpenStore());
        auto clock = std::make_unique<engine::ManualClock>(now);
        next.SetClock(std::move(clock));
        return {SkillsManager::IsActiveSkillActivated(type), SkillsManager::CanActivateSkill(type)};
    }

    std::filesystem::path dir;
    std::string path;
};

// This skill runs 30 s and cools down for 1200 s, so the three starts fall in the three phases: 20
// s is still running, 300 s is cooling down and 1201 s is ready. The time spent closed counts in
// full.
TEST_F(ActiveSkillsRelaunchTest, ASkillSurvivesAQuitAndRelaunch) {
    PlayAndQuit(T::ActiveBonusTapDamage);
    const DateTime used = StartTime();

    Relaunched early = RelaunchAt(used + TimeSpan(0, 0, 20), T::ActiveBonusTapDamage);
    EXPECT_TRUE(early.Running);
    EXPECT_FALSE(early.Ready);

    Relaunched cooling = RelaunchAt(used + TimeSpan(0, 5, 0), T::ActiveBonusTapDamage);
    EXPECT_FALSE(cooling.Running);
    EXPECT_FALSE(cooling.Ready);

    Relaunched later = RelaunchAt(used + TimeSpan(0, 20, 1), T::ActiveBonusTapDamage);
    EXPECT_FALSE(later.Running);
    EXPECT_TRUE(later.Ready);
}

} // namespace
