#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "mining/Apgreid.h"
#include "prestige/ArchaeologistRules.h"
#include "progress/Progress.h"
#include "scenes/AutomationRunner.h"
#include "sim/GreedyStrategy.h"
#include "sim/IdleStrategy.h"
#include "sim/PrestigerStrategy.h"
#include "sim/SimOptions.h"
#include "sim/SimRun.h"
#include "sim/SimSession.h"

namespace {

struct Output {
    std::string Csv;
    std::string Summary;
};

Output Simulate(SimStrategy& strategy, std::uint64_t seed, std::int64_t minutes) {
    SimSession session(seed, false);
    SimRun run(strategy, seed);
    run.Play(session, minutes);
    std::ostringstream csv;
    std::ostringstream summary;
    run.WriteCsv(csv);
    run.WriteSummary(summary);
    return {csv.str(), summary.str()};
}

TEST(SimTest, TheSameSeedAndStrategyGiveTheSameOutputByteForByte) {
    GreedyStrategy first;
    GreedyStrategy second;
    const Output a = Simulate(first, 5, 5);
    const Output b = Simulate(second, 5, 5);
    EXPECT_EQ(a.Csv, b.Csv);
    EXPECT_EQ(a.Summary, b.Summary);
    EXPECT_EQ(std::count(a.Csv.begin(), a.Csv.end(), '\n'), 6) << "a header and a row a minute";
    IdleStrategy idle;
    EXPECT_NE(Simulate(idle, 5, 5).Csv, a.Csv) << "the strategy matters";
}

// The greedy player buys only by pressing the hero rows' buttons, so the record holds exactly the levels it
// pressed for, and replaying its commands through the automation runner gives the same game: the first hour of
// the simulator is the automation runner's first hour on the same seed.
#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers the game runs many times slower; the first five minutes take the same path.
constexpr int FirstMinutes = 5;
constexpr std::int64_t LeastBought = 10;
constexpr bool SkillsByThen = false;
#else
constexpr int FirstMinutes = 60;
constexpr std::int64_t LeastBought = 100;
constexpr bool SkillsByThen = true;
#endif

TEST(SimTest, TheFirstHourIsTheAutomationRunnersFirstHourPressForPress) {
    GreedyStrategy greedy;
    SimSession session(9, true);
    std::vector<std::int32_t> start(Apgreid::HeroCount + 1, 0);
    {
        engine::WorldScope scope(*session.Runner().CurrentWorld());
        for (int p = 1; p <= Apgreid::HeroCount; ++p) {
            start[static_cast<std::size_t>(p)] = Apgreid::HeroLevel(p);
        }
    }
    SimRun run(greedy, 9);
    run.Play(session, FirstMinutes);
    {
        engine::WorldScope scope(*session.Runner().CurrentWorld());
        std::int64_t bought = 0;
        for (int p = 1; p <= Apgreid::HeroCount; ++p) {
            EXPECT_EQ(Apgreid::HeroLevel(p) - start[static_cast<std::size_t>(p)],
                      greedy.Bought()[static_cast<std::size_t>(p)])
                << "hero " << p;
            bought += greedy.Bought()[static_cast<std::size_t>(p)];
        }
        EXPECT_GT(bought, LeastBought);
        if (SkillsByThen) {
            EXPECT_GT(greedy.SkillsLearnt(), 0);
            EXPECT_GT(greedy.ActiveSkillsUsed(), 0);
        }
        // Each booster came through its button's rewarded offer.
        EXPECT_GE(greedy.BoostersTaken(), 5);
        EXPECT_EQ(Progress::game().AdsWatchedTotal, greedy.BoostersTaken());
        std::int64_t learnt = 0;
        for (std::int32_t count : Progress::game().HeroSkillsBought) {
            learnt += count;
        }
        EXPECT_EQ(learnt, greedy.SkillsLearnt());
        // Every panel it opened to buy is closed again: the player watches the mine between purchases.
        for (const char* panel : {"PanelUpgrades", "PanelActiveSkills", "UIPanelHeroSkills", "PanelBoosters"}) {
            engine::SceneObject* o = session.Runner().CurrentWorld()->Scenes().Find(panel);
            ASSERT_NE(o, nullptr) << panel;
            EXPECT_FALSE(o->ActiveInHierarchy()) << panel;
        }
    }
    const std::string played = session.Script();
    ASSERT_TRUE(session.Command("state"));
    const std::string simulated = session.Printed();

    std::ostringstream out;
    AutomationRunner runner(
        [](std::string&) {
            auto world = std::make_unique<engine::World>();
            world->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
            return world;
        },
        out);
    std::istringstream script(played + "state\n");
    const AutomationRunner::Result result = runner.Run(script);
    ASSERT_TRUE(result.Ok) << result.Line << ": " << result.Text << ": " << result.Message;
    EXPECT_EQ(out.str(), simulated);
    EXPECT_NE(simulated.find("LevelValue="), std::string::npos);
}

// A run that already holds the points for an evacuation: its rate is at its best after the first minute and sinks
// until the next boss, so the prestiger evacuates within the second minute and spends the points at once.
struct PrestigerRun {
    PrestigerStrategy Prestiger;
    SimSession Session{3, false};
    SimRun Run{Prestiger, 3};
    static constexpr double RunPoints = 30;

    explicit PrestigerRun(std::int64_t minutes) {
        {
            engine::WorldScope scope(*Session.Runner().CurrentWorld());
            Progress::game().CurrentRunPrestigePoints = RunPoints;
        }
        Run.Play(Session, minutes);
    }
    std::string Csv() const {
        std::ostringstream csv;
        Run.WriteCsv(csv);
        return csv.str();
    }
};

TEST(SimTest, ThePrestigerEvacuatesAndHiresArchaeologistsThroughThePanels) {
    PrestigerRun p(4);
    engine::WorldScope scope(*p.Session.Runner().CurrentWorld());
    const auto& g = Progress::game();
    ASSERT_EQ(p.Prestiger.Evacuations(), 1);
    EXPECT_TRUE(g.DonePrestige);
    // The new run's heroes were bought again by pressing their rows.
    EXPECT_GT(p.Prestiger.Greedy().Bought()[2], 0);
    // The points went where the rules put them: what is banked and what was spent add up to what was earned,
    // and every archaeologist level in the record is one the prestiger pressed for.
    EXPECT_GT(p.Prestiger.Hires(), 0);
    EXPECT_GT(g.PrestigePointsSpentValue(), 0);
    const double earned = g.PrestigePointsValue() + g.PrestigePointsSpentValue();
    EXPECT_GE(earned, PrestigerRun::RunPoints);
    for (const SimRun::Sample& row : p.Run.Samples()) {
        if (row.Evacuations > 0) {
            EXPECT_EQ(row.PrestigePoints + row.PrestigePointsSpent, earned) << "minute " << row.Minute;
        }
    }
    std::int64_t levels = 0;
    for (std::int32_t level : g.UpgradesPrestige) {
        levels += level;
    }
    EXPECT_EQ(levels, p.Prestiger.Hires() + p.Prestiger.LevelsBought());
    EXPECT_EQ(ArchaeologistRules::HiredCount(), p.Prestiger.Hires());
    // Every panel it opened is closed again.
    for (const char* panel : {"PanelPrestige", "PanelPrestigeUpgrades", "PanelHireArchaeologists"}) {
        EXPECT_FALSE(p.Session.Shown(panel)) << panel;
    }

    const auto& rows = p.Run.Samples();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front().Evacuations, 0);
    EXPECT_EQ(rows.back().Evacuations, 1);
    std::ostringstream summary;
    p.Run.WriteSummary(summary);
    EXPECT_NE(summary.str().find("minutes_to_first_evacuation=2\n"), std::string::npos) << summary.str();
    EXPECT_NE(summary.str().find("minutes_to_tenth_evacuation=never\n"), std::string::npos);
    EXPECT_NE(summary.str().find("evacuations=1\n"), std::string::npos);
    EXPECT_NE(summary.str().find("\nwall_1="), std::string::npos);
}

TEST(SimTest, ThePrestigerPlaysTheSameForTheSameSeed) {
    const PrestigerRun a(3);
    const PrestigerRun b(3);
    EXPECT_EQ(a.Csv(), b.Csv());
    EXPECT_EQ(a.Prestiger.Evacuations(), 1);
}

TEST(SimTest, TheSummaryFindsTheMilestonesAndTheLongestWall) {
    IdleStrategy idle;
    SimRun run(idle, 1);
    // No game: a run's samples come only from Play, so an empty run has no milestones.
    EXPECT_FALSE(run.MinuteOfLevel(100).has_value());
    EXPECT_EQ(run.LongestWallMinutes(), 0);
    std::ostringstream summary;
    run.WriteSummary(summary);
    EXPECT_NE(summary.str().find("minutes_to_level_100=never"), std::string::npos);
}

TEST(SimTest, OptionsRejectWhatTheyCannotRun) {
    struct Case {
        std::vector<std::string> Args;
        bool Ok;
    };
    const std::vector<Case> cases = {
        {{"--strategy", "greedy", "--days", "30", "--seeds", "1,2,3", "--jobs", "3", "--out", "o"}, true},
        {{"--minutes", "90"}, true},
        {{"--strategy", "prestiger"}, true},
        {{"--strategy", "lazy"}, false},
        {{"--days", "0"}, false},
        {{"--days", "-1"}, false},
        {{"--days", "99999999999999999999"}, false},
        {{"--seeds", "1,,2"}, false},
        {{"--seeds"}, false},
        {{"--jobs", "0"}, false},
        {{"--out", ""}, false},
        {{"--frobnicate"}, false},
    };
    for (const auto& c : cases) {
        SimOptions options;
        std::string error;
        EXPECT_EQ(SimOptions::Parse(c.Args, options, error), c.Ok) << c.Args[0] << " " << error;
        EXPECT_EQ(error.empty(), c.Ok);
    }
    SimOptions options;
    std::string error;
    ASSERT_TRUE(SimOptions::Parse({"--days", "2", "--seeds", "4,7"}, options, error));
    EXPECT_EQ(options.Minutes, 2 * 24 * 60);
    EXPECT_EQ(options.Seeds, (std::vector<std::uint64_t>{4, 7}));
}

} // namespace
