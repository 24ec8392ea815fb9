/*
 * Checks when an evacuation is allowed and what it does to the progress record. DoPrestige moves
 * the run's points to the bank, wipes the run and starts the next one at the level and money that
 * the archaeologists grant. Tests write levels straight into the record and call
 * PrestigeUpgradesManager::CalculateCoofs where the coefficients have to follow. The first
 * evacuation is also traced into the log, where its funnel line may appear only once, even after
 * the progress is reset.
 */
#include "prestige/PrestigeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "achievements/MissionsManager.h"
#include "mining/Apgreid.h"
#include "prestige/PrestigeState.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

using Kind = PrestigeUpgradeType;

class PrestigeRulesTest : public GameWorldFixture {
protected:
    ProgressGame& Record() { return Progress::game(); }
    void SetLevel(Kind kind, std::int32_t level) { Record().UpgradesPrestige[static_cast<std::size_t>(kind)] = level; }
    std::size_t FunnelLines() { return LogLinesWith("Funnel_Prestige_Done").size(); }
};

} // namespace

// Two ways open the button: 20 run points, or an investment, meaning a kind at level 10 or more
// than 100 points spent. The limits differ at the edge: 20 points and level 10 are enough, exactly
// 100 spent is not, and 19.99 is not rounded up.
TEST_F(PrestigeRulesTest, TheButtonNeedsTwentyRunPointsUnlessThePlayerInvestedInArchaeologists) {
    struct Case {
        double RunPoints;
        std::int32_t HighestLevel;
        double Spent;
        bool Usable;
    } cases[] = {
        {19, 0, 0, false},  {19.99, 9, 100, false}, {20, 0, 0, true},    {0, 10, 0, true},
        {0, 9, 100, false}, {0, 0, 100.5, true},    {1e300, 0, 0, true},
    };
    for (const Case& k : cases) {
        std::fill(Record().UpgradesPrestige.begin(), Record().UpgradesPrestige.end(), 0);
        SetLevel(Kind::CriticalDamage, k.HighestLevel);
        Record().CurrentRunPrestigePoints = k.RunPoints;
        Record().SetPrestigePointsSpentValue(k.Spent);
        EXPECT_EQ(PrestigeRules::CanPrestige(Record()), k.Usable)
            << k.RunPoints << " run points, level " << k.HighestLevel << ", " << k.Spent << " spent";
    }
}

TEST_F(PrestigeRulesTest, TheEvacuationBanksThePointsAndWipesTheRunButNotWhatPointsBought) {
    auto& g = Record();
    // The values differ from what the wipe writes, so a position it misses, or one it should have
    // left alone, shows up below.
    std::fill(g.Upgrades.begin(), g.Upgrades.end(), 30);
    g.Upgrades[0] = 7;
    std::fill(g.HeroSkillsBought.begin(), g.HeroSkillsBought.end(), 2);
    g.SetPrestigePointsValue(5);
    g.SetPrestigePointsSpentValue(60);
    g.CurrentRunPrestigePoints = 37;
    g.SetLevelValue(260);
    g.SetTopScoreValue(300);
    g.SetMoneyValue(1e12);
    g.AllMoneyGot = 4e12;
    g.SetPremiumMoneyValue(90);
    g.TimeUsedActiveSkill1 = StartTime();
    g.TimeUsedActiveSkill6 = StartTime();
    SetLevel(Kind::StartingLevelAfterPrestige, 7);
    SetLevel(Kind::StartingGoldAfterPrestige, 3);
    PrestigeUpgradesManager::CalculateCoofs();
    Apgreid::SetTapMultiplicatorDps(40);

    PrestigeRules::DoPrestige();

    // 5 banked + 37 from the run.
    EXPECT_EQ(g.PrestigePointsValue(), 42);
    EXPECT_EQ(g.CurrentRunPrestigePoints, 0);
    // Position 0 is kept, position 1 restarts at 1 and positions 2 to 45 drop to 0.
    EXPECT_EQ(g.Upgrades[0], 7);
    EXPECT_EQ(g.Upgrades[1], 1);
    for (int position = 2; position <= 45; ++position) {
        EXPECT_EQ(g.Upgrades[static_cast<std::size_t>(position)], 0) << position;
    }
    // Positions beyond the wiped range belong to no hero and keep their values.
    EXPECT_EQ(g.Upgrades[46], 30);
    EXPECT_TRUE(std::all_of(g.HeroSkillsBought.begin(), g.HeroSkillsBought.end(), [](int l) { return l == 0; }));
    // Level 1 plus the 7 from the starting-level kind; the 1000 money comes from the starting-gold
    // kind at level 3.
    EXPECT_EQ(g.LevelValue(), 8);
    EXPECT_EQ(g.MoneyValue(), 1000);
    EXPECT_EQ(g.AllMoneyGot, 0);
    EXPECT_EQ(Apgreid::TapMultiplicatorDps(), 1);
    EXPECT_EQ(g.TimeUsedActiveSkill1, engine::DateTime::MinValue());
    EXPECT_EQ(g.TimeUsedActiveSkill6, engine::DateTime::MinValue());
    EXPECT_EQ(MissionsManager::FindRecord(MissionType::PrestigeCount)->Value, 1);
    // What points bought and the rest of the record stay.
    EXPECT_EQ(g.PrestigePointsSpentValue(), 60);
    EXPECT_EQ(g.UpgradesPrestige[15], 7);
    EXPECT_EQ(g.TopScoreValue(), 300);
    EXPECT_EQ(g.PremiumMoneyValue(), 90);
}

// Having no points to bank must not skip the wipe. Without starting bonuses the new run begins at
// level 1 with no money.
TEST_F(PrestigeRulesTest, AnEvacuationWithoutRunPointsStillWipesTheRun) {
    auto& g = Record();
    PrestigeUpgradesManager::CalculateCoofs();
    g.Upgrades[5] = 12;
    g.SetLevelValue(80);
    g.SetMoneyValue(500);
    PrestigeRules::DoPrestige();
    EXPECT_EQ(g.PrestigePointsValue(), 0);
    EXPECT_EQ(g.Upgrades[5], 0);
    EXPECT_EQ(g.LevelValue(), 1);
    EXPECT_EQ(g.MoneyValue(), 0);
}

// DonePrestige stays true once set, while FirstPrestige tells whether the latest evacuation was
// the first, so the second one turns it false. The funnel step is remembered apart from the flag:
// clearing DonePrestige brings FirstPrestige back but adds no second line.
TEST_F(PrestigeRulesTest, OnlyTheFirstEvacuationEverIsMarkedAndReachesTheFunnel) {
    auto& g = Record();
    ASSERT_FALSE(g.DonePrestige);
    PrestigeRules::DoPrestige();
    EXPECT_TRUE(g.DonePrestige);
    EXPECT_TRUE(PrestigeRules::FirstPrestige());
    EXPECT_EQ(FunnelLines(), 1u);

    PrestigeRules::DoPrestige();
    EXPECT_TRUE(g.DonePrestige);
    EXPECT_FALSE(PrestigeRules::FirstPrestige());
    EXPECT_EQ(FunnelLines(), 1u);

    // A wiped progress evacuates for the first time again and is marked, but the funnel has its step already.
    Progress::ResetProgress();
    Progress::game().DonePrestige = false;
    PrestigeRules::DoPrestige();
    EXPECT_TRUE(PrestigeRules::FirstPrestige());
    EXPECT_EQ(FunnelLines(), 1u);
}

// The new level is 1 plus the bonus. With a bonus of INT32_MAX the sum has to stop at INT32_MAX,
// where a plain 32-bit addition would overflow.
TEST_F(PrestigeRulesTest, AStartingLevelAtTheLargestIntegerDoesNotWrap) {
    SetLevel(Kind::StartingLevelAfterPrestige, INT32_MAX);
    PrestigeUpgradesManager::CalculateCoofs();
    PrestigeRules::DoPrestige();
    EXPECT_EQ(Record().LevelValue(), INT32_MAX);
}
