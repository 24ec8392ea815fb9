/*
 * Drives the loaded mining scene with direct damage, taps and simulated time, then checks the game
 * record, the mission counters and the requests sent. LoadLevel lays out the blocks and diggers
 * from the record, so a starting level is written before it. Tests that need full control of the
 * damage stop the automatic taps after loading. Breaking the active block pays gold, raises the
 * level and opens a short delay during which the next block cannot break. Upgrades changed after
 * loading are followed by SetupDiggers, which brings the diggers in line with the record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MiningSceneFixture.h"
#include "achievements/MissionsManager.h"
#include "common/FeatureHooks.h"
#include "engine/core/FrameLoop.h"
#include "mining/Apgreid.h"
#include "mining/Block.h"
#include "mining/Digger.h"
#include "mining/Game.h"
#include "mining/GameSettings.h"
#include "mining/SkillBonuses.h"
#include "online/LeaderboardProtocol.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/ProgressAchievement.h"

namespace {

class MiningLoopTest : public MiningSceneFixture {
protected:
    // Returns −1 for a missing record, so that it cannot pass for a counter still at zero. Coins
    // and DPS are kept in the big-number field, the other counters in the integer one.
    double Counter(MissionType type) {
        const ProgressAchievement* record = MissionsManager::FindRecord(type);
        if (!record) {
            return -1;
        }
        return type == MissionType::EarnCoins || type == MissionType::ReachDPS ? record->BigNumberValue : record->Value;
    }
    // Breaks the active block at once, then lets the delay after it pass.
    void BreakActive() {
        Active().DoDamage(Active().HP);
        // Without this wait the next call would hit inside the delay, where a block drops to zero
        // hit points but does not break.
        RunSeconds(0.35);
    }
    // Counts over the whole request log, so callers compare running totals rather than the
    // requests of one step.
    int RequestsTo(std::string_view path) {
        int n = 0;
        for (const auto& r : Http().Requests()) {
            n += r.Url.find(path) != std::string::npos;
        }
        return n;
    }
};

TEST_F(MiningLoopTest, TheSceneStartLaysOutTheColumnForTheCurrentLevel) {
    Record().SetLevelValue(7);
    LoadLevel();
    Game& game = TheGame();
    ASSERT_EQ(game.Blocks.size(), 12u);
    ASSERT_EQ(game.Diggers.size(), 41u);
    EXPECT_EQ(game.ActiveBlock, game.Blocks[0]);
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(game.Blocks[j]->Level, 7 + j);
        // Every block's hit points are those of the current level, not of the level it shows.
        EXPECT_EQ(game.Blocks[j]->MaxHP, GameSettings::GetBlockHp(7) * 0.5);
    }
    EXPECT_EQ(Record().Upgrades[1], 1); // the character starts every run at level 1
    // The list starts at hero 2 because position 1 is the character, which is why 42 positions
    // give 41 diggers.
    EXPECT_EQ(game.Diggers[0]->Index, 2);
    EXPECT_FALSE(Obj("Digger_2").ActiveSelf());
    EXPECT_EQ(GetWorld().Time().TargetFrameRate, 60);
    EXPECT_TRUE(GetWorld().Time().NeverSleep);
    // The global bonuses are recomputed: no skills, so crits are the base 10 % at × 2.
    EXPECT_EQ(SkillBonuses::Get().CritChanceClick, 0.0);
    EXPECT_EQ(SkillBonuses::Get().CritMultiplierClick, 2.0);
}

TEST_F(MiningLoopTest, ANewPlayerGetsAGeneratedNameAndANamedOneKeepsIt) {
    LoadLevel();
    const std::string name = Record().UserName;
    // Six letters and six digits make twelve characters; a number from 100000 up never needs
    // padding.
    ASSERT_EQ(name.size(), 12u) << name;
    EXPECT_EQ(name.substr(0, 6), "Player");
    const int number = std::stoi(name.substr(6));
    EXPECT_GE(number, 100000);
    EXPECT_LE(number, 999999);
    LoadLevel();
    EXPECT_EQ(Record().UserName, name);
}

TEST_F(MiningLoopTest, DamageBeyondTheHitPointsLeavesExactlyZeroAndBreaksTheBlock) {
    LoadLevel();
    StopAutoTaps();
    Block& first = Active();
    first.DoDamage(first.HP * 1000.0);
    EXPECT_EQ(first.HP, first.MaxHP); // recycled to the bottom with fresh hit points
    EXPECT_EQ(Record().LevelValue(), 2);
    // The column held levels 1 to 12, so the block that leaves the top comes back as level 13. The
    // reference still points to the same object, now in its new place.
    EXPECT_EQ(first.Level, 13);
    EXPECT_NE(&Active(), &first);
    EXPECT_EQ(Active().Level, 2);
    // Y falls with depth, so the recycled block must lie well below the new active one.
    EXPECT_LT(first.PositionY, Active().PositionY - 10.5);
    // Gold of level 1 (Part of the balance): 2 × 2 = 4 with every bonus at 1.
    EXPECT_EQ(Record().MoneyValue(), GameSettings::GetBlockGold(MiningInputs{}));
    EXPECT_EQ(Record().AllMoneyGot, Record().MoneyValue());
    EXPECT_EQ(Counter(MissionType::EarnCoins), Record().MoneyValue());
    EXPECT_EQ(Counter(MissionType::DestroyBlocks), 1);
    EXPECT_EQ(Counter(MissionType::BeatZone), 1);
}

TEST_F(MiningLoopTest, TwoLethalHitsWithinTheDelayBreakOneBlock) {
    LoadLevel();
    StopAutoTaps();
    Active().DoDamage(1e9);
    Block& second = Active();
    // This hit lands inside the delay opened by the first break, so it empties the block without
    // breaking it.
    second.DoDamage(1e9);
    EXPECT_EQ(Record().LevelValue(), 2);
    EXPECT_EQ(second.HP, 0.0);
    RunSeconds(0.25);
    EXPECT_EQ(Record().LevelValue(), 2);
    EXPECT_EQ(second.HP, 0.0); // waits at zero for the next damage
    RunSeconds(0.1);
    EXPECT_EQ(Record().LevelValue(), 2);
    // The end of the delay does not break the block by itself; the break happens in DoDamage. That
    // is why even half a point on an already empty block is enough.
    second.DoDamage(0.5);
    EXPECT_EQ(Record().LevelValue(), 3);
    EXPECT_EQ(Counter(MissionType::DestroyBlocks), 2);
}

TEST_F(MiningLoopTest, TheBossLevelHasTenfoldHitPointsTheBossLookAndPaysPrestigePoints) {
    std::vector<std::string> lessons;
    // Installed before the scene loads, so that lessons started during loading are recorded too.
    // The check below therefore counts one lesson by name instead of expecting a list of one.
    auto startTutorialHook =
        FeatureHooks::Get().StartTutorial.Install([&](const std::string& lesson) { lessons.push_back(lesson); });
    Record().SetLevelValue(24);
    LoadLevel();
    StopAutoTaps();
    Game& game = TheGame();
    // Starting at level 24 puts the boss level, 25, second in the column. It wears the boss look
    // from the layout on, before it is dug, and its ordinary looks are all off.
    EXPECT_TRUE(game.Blocks[1]->ObjTypePrimal->ActiveSelf());
    for (auto* look : game.Blocks[1]->Types) {
        EXPECT_FALSE(look->ActiveSelf());
    }
    EXPECT_FALSE(game.Blocks[0]->ObjTypePrimal->ActiveSelf());
    const double before = Active().MaxHP;
    BreakActive();
    EXPECT_EQ(Record().LevelValue(), 25);
    EXPECT_EQ(Active().Level, 25);
    // At the layout this block had the hit points of level 24. They must be set again when it
    // becomes active, or the boss would be as weak as the block before it.
    EXPECT_EQ(Active().MaxHP, GameSettings::GetBlockHp(25) * 0.5);
    EXPECT_GT(Active().MaxHP, 10.0 * before);
    // Reaching the boss pays nothing; the points come only when it breaks.
    EXPECT_EQ(Record().CurrentRunPrestigePoints, 0.0);

    BreakActive();
    // ceil(ceil(1 × 1) × 1.5 × 1): two points from the first boss.
    EXPECT_EQ(Record().CurrentRunPrestigePoints, 2.0);
    EXPECT_EQ(Counter(MissionType::DestroyBossBlocks), 1);
    EXPECT_EQ(Record().LevelValue(), 26);
    // A player who never evacuated learns what the first boss's points are for.
    EXPECT_EQ(std::count(lessons.begin(), lessons.end(), "ArchaeologyFragment"), 1);

    BreakActive();
    EXPECT_EQ(Record().CurrentRunPrestigePoints, 2.0);
    EXPECT_EQ(Counter(MissionType::DestroyBossBlocks), 1);
    // The total includes the boss: levels 24, 25 and 26.
    EXPECT_EQ(Counter(MissionType::DestroyBlocks), 3);
}

TEST_F(MiningLoopTest, DuringTheNewYearEventOneBlockInFiftyDropsACandy) {
    auto newYearEventRunningHook = FeatureHooks::Get().NewYearEventRunning.Install([] { return true; });
    LoadLevel();
    int candies = 0;
    auto candyToken = MiningFeedback::Get().Candy.Connect([&](engine::Vector2) { ++candies; });
    StopAutoTaps();
    constexpr int Blocks = 2000;
    for (int i = 0; i < Blocks; ++i) {
        Active().DoDamage(Active().HP);
        // Clearing the delay by hand lets all 2000 breaks run without simulated time. Left on, it
        // would keep the next lethal hit from breaking its block.
        TheGame().IsDelay = false;
    }
    EXPECT_EQ(Record().LevelValue(), 1 + Blocks);
    EXPECT_EQ(Record().EventCurrencyNewYear, candies);
    // The expected count is 40 with a standard deviation of about 6.3, so the band of 20 to 60 is
    // a little over three deviations wide on each side.
    EXPECT_NEAR(candies, Blocks * 0.02, 20);
}

TEST_F(MiningLoopTest, TheTopScoreRisesAlsoOnReachingTheOldRecordAndIsSentToTheLeaderboard) {
    Record().SetLevelValue(4);
    Record().SetTopScoreValue(5);
    LoadLevel();
    StopAutoTaps();
    BreakActive();
    EXPECT_EQ(Record().TopScoreValue(), 5);
    // The level only equals the old record of 5 here, so the stored score does not move, yet the
    // score is still sent.
    EXPECT_EQ(RequestsTo(LeaderboardProtocol::SetValuePath), 1);
    BreakActive();
    EXPECT_EQ(Record().TopScoreValue(), 6);
    EXPECT_EQ(RequestsTo(LeaderboardProtocol::SetValuePath), 2);
}

TEST_F(MiningLoopTest, TheReviewPromptComesOnceAtLevel150AndNeverAfterTheShopsRateReward) {
    Record().SetLevelValue(148);
    LoadLevel();
    StopAutoTaps();
    // The level goes from 148 to 149, one short of the prompt; the next break reaches 150.
    BreakActive();
    EXPECT_EQ(GetPlatform().ReviewRequests, 0);
    BreakActive();
    EXPECT_EQ(GetPlatform().ReviewRequests, 1);
    EXPECT_TRUE(Record().RateUs1);
    BreakActive();
    EXPECT_EQ(GetPlatform().ReviewRequests, 1);

    // With the once-only flag cleared, it is the shop's mark that must hold the prompt back, and
    // the flag must stay false because no prompt was made.
    Record().RateUs1 = false;
    Record().IsRateShop = true;
    BreakActive();
    EXPECT_EQ(GetPlatform().ReviewRequests, 1);
    EXPECT_FALSE(Record().RateUs1);
}

TEST_F(MiningLoopTest, TheCritRateAtZeroChanceIsTenPercentAndOneCritInAHundredIsSuper) {
    LoadLevel();
    StopAutoTaps();
    const double plain = TheGame().TAP_DAMAGE();
    constexpr int TapCount = 20000;
    for (int i = 0; i < TapCount; ++i) {
        TheGame().Tap(false);
    }
    ASSERT_EQ(Taps.size(), static_cast<std::size_t>(TapCount));
    int crits = 0;
    int supers = 0;
    // A super crit adds 29 to the multiplier instead of scaling it: with no bonus, 2 becomes 31.
    const double multiplier = 2.0 + static_cast<double>(PrestigeCoefficients::Get().BonusCritDamage);
    for (const auto& tap : Taps) {
        if (tap.Critical) {
            ++crits;
            EXPECT_TRUE(tap.Damage == plain * multiplier || tap.Damage == plain * (multiplier + 29)) << tap.Damage;
            supers += tap.Damage == plain * (multiplier + 29);
        } else {
            EXPECT_EQ(tap.Damage, plain);
        }
    }
    // Seeded, so exact; the bounds are the binomial 4-sigma band.
    EXPECT_NEAR(crits / double(TapCount), 0.10, 0.009);
    // About 2000 of the 20000 taps are crits, so some 20 supers are expected and the band allows
    // roughly 2 to 38.
    EXPECT_NEAR(supers / double(crits), 0.01, 0.009);
    EXPECT_GT(supers, 0);
    // Automatic taps are not the player's.
    EXPECT_EQ(Counter(MissionType::ClickCount), 0);
}

TEST_F(MiningLoopTest, TapDamageAddsTheDPSShareTheArchaeologistAndWeaponFactors) {
    LoadLevel();
    StopAutoTaps();
    Record().Upgrades[2] = 10;
    TheGame().SetupDiggers();
    const double dps = TheGame().DPS();
    EXPECT_EQ(dps, 2.0 * Apgreid::GetDamage(2, 10));
    PrestigeCoefficients::Get().BonusTapDamage = 1.5f;
    WeaponFactors::Get().TapDamage = 2.0f;
    // No skills: the tap share of the DPS is 0 % below level 200 and ClickDPSPercent is 0.
    EXPECT_EQ(TheGame().TAP_DAMAGE(), 2.0 * 1.5 * 3.0 * 2.0);
    Record().Upgrades[1] = 200;
    const double h1 = Apgreid::GetDamage(1, 200);
    // The share is multiplied in float and widened afterwards. Writing 0.02 as a double would
    // differ in the last digits and fail the exact comparison.
    const double share = static_cast<double>(2.0f * 0.01f);
    EXPECT_EQ(TheGame().TAP_DAMAGE(), (h1 + dps * share + dps * 0.0) * 1.5 * 3.0 * 2.0);
}

TEST_F(MiningLoopTest, DPSIsRecordedAsTheHighestAndReportedOnlyWhenItRises) {
    LoadLevel();
    StopAutoTaps();
    EXPECT_EQ(TheGame().DPS(), 0.0);
    Record().Upgrades[2] = 5;
    Record().Upgrades[3] = 2;
    Record().DamageMultiplierBought = 3;
    TheGame().SetupDiggers();
    WeaponFactors::Get().DPS = 1.5f;
    // With nothing bought the DPS is twice the summed damage; the three multipliers add a factor
    // of 6, making 12. The heroes deal 50 + 88 = 138, so v is 1656.
    const double v = 6.0 * (Apgreid::GetDamage(2, 5) + Apgreid::GetDamage(3, 2)) * 2.0;
    EXPECT_EQ(TheGame().DPS(), v * 1.5);
    EXPECT_EQ(Record().HighestDPS, v); // before the weapon's factor
    EXPECT_EQ(Counter(MissionType::ReachDPS), v);
    Record().Upgrades[3] = 0;
    TheGame().SetupDiggers();
    // Hero 2 alone gives 12 × 50 × 1.5 = 900, below the old value even with the weapon's factor,
    // so neither the record nor the mission may follow it down.
    EXPECT_LT(TheGame().DPS(), v);
    EXPECT_EQ(Record().HighestDPS, v);
    EXPECT_EQ(Counter(MissionType::ReachDPS), v);
}

TEST_F(MiningLoopTest, AutomaticTapsNeverExceedOnePerFrame) {
    LoadLevel();
    // At 60 frames a second this rate would need more than eight taps a frame, so the cap of one
    // decides the count.
    Record().AutoTapsBought = 100; // 515 a second
    Taps.clear();
    RunFrames(60);
    EXPECT_EQ(Taps.size(), 60u);
    for (const auto& tap : Taps) {
        EXPECT_FALSE(tap.Manual);
    }

    Record().AutoTapsBought = 0; // 15 a second: one every fourth or fifth frame
    RunFrames(10);
    Taps.clear();
    RunSeconds(4.0);
    // Four seconds are 240 frames: a tap every fifth frame gives 48, every fourth gives 60.
    EXPECT_GE(Taps.size(), 48u);
    EXPECT_LE(Taps.size(), 60u);
}

TEST_F(MiningLoopTest, TheStatisticsCheckSendsGemsAndFragmentsEvery30SecondsWhenTheyChange) {
    Record().SetTopScoreValue(250);
    LoadLevel();
    StopAutoTaps();
    RunSeconds(29.0);
    EXPECT_EQ(RequestsTo(LeaderboardProtocol::SetInfoPath), 0);
    // Stopping half a second past the check keeps the later 30-second runs clear of the boundary,
    // so each contains exactly one check.
    RunSeconds(1.5);
    EXPECT_EQ(RequestsTo(LeaderboardProtocol::SetInfoPath), 1); // the first check always sends
    EXPECT_EQ(TheGame().prevGems, 0);
    RunSeconds(30.0);
    EXPECT_EQ(RequestsTo(LeaderboardProtocol::SetInfoPath), 1);
    Record().SetPremiumMoneyValue(12.5);
    RunSeconds(30.0);
    EXPECT_EQ(RequestsTo(LeaderboardProtocol::SetInfoPath), 2);
    // The rounded value is what gets remembered for the next comparison, not the 12.5 in the
    // record.
    EXPECT_EQ(TheGame().prevGems, 12); // rounded half to even
    Record().WeaponFragments = 7;
    RunSeconds(30.0);
    EXPECT_EQ(RequestsTo(LeaderboardProtocol::SetInfoPath), 3);
    EXPECT_EQ(TheGame().prevWeaponFragments, 7);
}

TEST_F(MiningLoopTest, EverySecondOfGameTimeCountsAsTimeSpent) {
    LoadLevel();
    StopAutoTaps();
    RunSeconds(10.0);
    // One second either way allows for the second still being counted when the run starts or
    // stops.
    EXPECT_NEAR(Counter(MissionType::TimeSpent), 10, 1);
    const double counted = Counter(MissionType::TimeSpent);
    // Paused game time counts nothing.
    GetWorld().Time().TimeScale = 0.0f;
    RunSeconds(5.0);
    EXPECT_EQ(Counter(MissionType::TimeSpent), counted);
}

TEST_F(MiningLoopTest, CracksFollowTheShareOfHitPointsLeft) {
    struct Case {
        double Fraction;
        // Bit k stands for crack stage k, and each stage covers a tenth of the hit points: 0.55
        // lies between 0.5 and 0.6, which is stage 4. Stage 0 is the exception, as it shows only
        // once the share is below 0.95.
        unsigned Mask;
    } cases[] = {
        {1.0, 0},
        {0.96, 0},
        {0.95, 0},
        {0.93, 1u << 0},
        {0.9, 1u << 0},
        {0.89999998, 1u << 0 | 1u << 1}, // the float-rounded edge: both stages show
        {0.8999999, 1u << 1},
        {0.85, 1u << 1},
        {0.55, 1u << 4},
        {0.15, 1u << 8},
        {0.05, 1u << 9},
        {0.0, 1u << 9},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Block::CrackMaskFor(k.Fraction), k.Mask) << k.Fraction;
    }
    LoadLevel();
    StopAutoTaps();
    Active().DoDamage(Active().MaxHP * 0.45);
    // The cracks are switched in the frame update, not in DoDamage, so one frame must pass before
    // they can be checked.
    RunFrames(1);
    for (int k = 0; k < Block::CrackStages; ++k) {
        EXPECT_EQ(Active().Damage[k]->ActiveSelf(), k == 4) << k;
    }
}

TEST_F(MiningLoopTest, BlocksNotBeingDugSitOutTheFramesYetTheirCracksFollowEveryChange) {
    LoadLevel();
    StopAutoTaps();
    RunFrames(2);
    // Taken after two frames, when the blocks that only had to show their first state have left
    // the update list.
    const std::size_t listed = GetWorld().Frames().UpdateListSize();
    Block& other = *TheGame().Blocks[3];
    ASSERT_NE(&other, &Active());
    other.DoDamage(other.MaxHP * 0.45);
    // Damage puts the idle block back on the update list. The first frame shows its cracks and the
    // second finds nothing more to do and takes it off.
    EXPECT_EQ(GetWorld().Frames().UpdateListSize(), listed + 1);
    RunFrames(1);
    for (int k = 0; k < Block::CrackStages; ++k) {
        EXPECT_EQ(other.Damage[k]->ActiveSelf(), k == 4) << k;
    }
    RunFrames(1);
    EXPECT_EQ(GetWorld().Frames().UpdateListSize(), listed) << "back out once the cracks are shown";
    // Setup refills the hit points, so it too must bring the idle block back for a frame, or the
    // old cracks would stay visible.
    other.Setup();
    RunFrames(1);
    for (int k = 0; k < Block::CrackStages; ++k) {
        EXPECT_FALSE(other.Damage[k]->ActiveSelf()) << k;
    }
    // The block dug next shows its cracks as it is dug, frame after frame.
    BreakActive();
    Block& next = Active();
    ASSERT_NE(&next, TheGame().Blocks[0]);
    next.DoDamage(next.MaxHP * 0.15);
    RunFrames(1);
    EXPECT_TRUE(next.Damage[1]->ActiveSelf());
    // The two hits add up to 0.95 of the hit points. The share left goes from 0.85, stage 1, to
    // 0.05, stage 9, and the earlier stage must go out.
    next.DoDamage(next.MaxHP * 0.8);
    RunFrames(1);
    EXPECT_TRUE(next.Damage[9]->ActiveSelf());
    EXPECT_FALSE(next.Damage[1]->ActiveSelf());
}

TEST_F(MiningLoopTest, HeroSwingsDealDPSTimesTheirIntervalToTheActiveBlock) {
    // A high level gives the block enough hit points to outlast the ten seconds, so the drop
    // measured below is the swings' damage alone.
    Record().SetLevelValue(200);
    LoadLevel();
    StopAutoTaps();
    Record().Upgrades[2] = 1;
    TheGame().SetupDiggers();
    Digger& digger = *TheGame().Diggers[0];
    ASSERT_TRUE(digger.Object().ActiveSelf());
    // This is the hero's own damage, without the doubling that Game::DPS applies.
    EXPECT_EQ(digger.DPS, 10.0);
    const double full = Active().HP;
    RunSeconds(10.0);
    // Ten one-second swings of 10, give or take the one in flight at either end.
    EXPECT_NEAR(full - Active().HP, 100.0, 10.0);
}

// A swing turns the figure back, then down past the rest onto the rock, within half a second, and rests; when
// swings come faster than that, the newest one sets the pose.
TEST_F(MiningLoopTest, AHeroFigureSwingsBackThenDownAndRestsWithTheNewestSwingLeading) {
    Record().SetLevelValue(200);
    LoadLevel();
    StopAutoTaps();
    Record().Upgrades[2] = 1;
    TheGame().SetupDiggers();
    Digger& digger = *TheGame().Diggers[0];
    // Where a figure has a separate tool, the tool turns; otherwise the whole figure does.
    engine::SceneObject& part = digger.Tool ? *digger.Tool : digger.Object();
    digger.time = digger.Timer; // swings on the next frame
    std::vector<float> angles;
    for (int i = 0; i < 45; ++i) {
        RunFrames(1);
        angles.push_back(part.GetTransform().Rotation);
    }
    // The first frame already shows a sixtieth of a second of the swing.
    EXPECT_NEAR(angles[0], -35.0f * (1.0f / 30.0f / 0.6f), 1e-4f);
    EXPECT_NEAR(*std::min_element(angles.begin(), angles.end()), -35.0f, 0.5f);
    // Index 17 is the eighteenth frame, 0.3 seconds into the swing.
    EXPECT_NEAR(angles[17], -35.0f, 0.5f) << "back at three fifths of the swing";
    EXPECT_GT(*std::max_element(angles.begin(), angles.end()), 15.0f) << "down past the rest";
    // Index 31 is the 32nd frame, just past the half second. The 45 frames end before the next
    // one-second swing, so the figure must stay at rest throughout.
    for (std::size_t i = 31; i < angles.size(); ++i) {
        EXPECT_EQ(angles[i], 0.0f) << i;
    }

    // A swing every 0.2 seconds, or 12 frames, starts well before the half-second one before it
    // has finished.
    digger.Timer = 0.2f;
    digger.time = digger.Timer;
    RunFrames(1);
    const float fresh = part.GetTransform().Rotation;
    // The next swing starts while this one is deep in its back swing.
    int frames = 0;
    // Every swing begins with the same pose, so seeing that exact angle again marks the next
    // start. It is due after about 12 frames; reaching 30 would mean the older swing still hid it.
    do {
        RunFrames(1);
        ++frames;
    } while (frames < 30 && part.GetTransform().Rotation != fresh);
    EXPECT_GE(frames, 10);
    EXPECT_LT(frames, 30) << "the new swing's first pose shows over the older one";
}

} // namespace
