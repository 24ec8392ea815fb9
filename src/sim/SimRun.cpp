/*
 * Plays one strategy through a session and keeps a sample at the end of each simulated minute; the
 * CSV, the milestones and the walls are all worked out from those samples afterwards. Play
 * therefore comes before the queries and writers, which otherwise find no rows. The searches
 * return the first match, so they rely on the samples standing in order of time.
 */
#include "sim/SimRun.h"

#include <algorithm>
#include <ostream>

#include "engine/text/NumberFormat.h"
#include "mining/Game.h"
#include "progress/Progress.h"
#include "sim/SimSession.h"
#include "sim/SimStrategy.h"

namespace {

// Shortest round trip, so that the CSV holds the exact values and reads the same on every machine.
std::string Number(double value) {
    return engine::FormatRoundTrip(value);
}

} // namespace

SimRun::SimRun(SimStrategy& strategy, std::uint64_t seed) : strategy(strategy), seed(seed) {}

// Reads the game's global state, so Play calls it inside a WorldScope. Without a Game instance,
// Dps and TapDamage keep the defaults of Sample.
SimRun::Sample SimRun::Measure(std::int64_t minute) const {
    Sample s;
    s.Minute = minute;
    const auto& game = Progress::game();
    s.Level = game.LevelValue();
    s.TopScore = game.TopScoreValue();
    s.Gold = game.MoneyValue();
    s.PrestigePoints = game.PrestigePointsValue();
    s.PrestigePointsSpent = game.PrestigePointsSpentValue();
    s.Gems = game.PremiumMoneyValue();
    if (Game* mining = Game::Instance()) {
        s.Dps = mining->DPS();
        s.TapDamage = mining->TAP_DAMAGE();
    }
    s.Evacuations = strategy.Evacuations();
    return s;
}

void SimRun::Play(SimSession& session, std::int64_t minutes, const std::function<void(std::int64_t)>& progress) {
    // Taken once for the whole run, so this world has to outlive all the frames played below,
    // including those in which an evacuation reloads the scene.
    engine::World* world = session.Runner().CurrentWorld();
    if (!world) {
        return;
    }
    for (std::int64_t m = 0; m < minutes; ++m) {
        for (int second = 0; second < 60; ++second) {
            {
                // One Act ahead of each second's frames is what makes the strategies'
                // PressesPerAct a limit per simulated second.
                engine::WorldScope scope(*world);
                strategy.Act(session);
            }
            session.Frames(FramesPerSecond);
        }
        engine::WorldScope scope(*world);
        // Rows count from 1: row 1 holds the state after the first 60 seconds.
        samples.push_back(Measure(m + 1));
        if (progress) {
            progress(m + 1);
        }
    }
}

// The order of the fields has to match the columns of CsvHeader.
void SimRun::WriteCsv(std::ostream& out) const {
    out << CsvHeader << "\n";
    for (const Sample& s : samples) {
        out << s.Minute << "," << s.Level << "," << s.TopScore << "," << Number(s.Gold) << "," << Number(s.Dps) << ","
            << Number(s.TapDamage) << "," << Number(s.PrestigePoints) << "," << Number(s.PrestigePointsSpent) << ","
            << Number(s.Gems) << "," << s.Evacuations << "\n";
    }
}

// Tests the current level, not the top score, and only as sampled: a level held just between two
// samples does not count.
std::optional<std::int64_t> SimRun::MinuteOfLevel(std::int32_t level) const {
    for (const Sample& s : samples) {
        if (s.Level >= level) {
            return s.Minute;
        }
    }
    return std::nullopt;
}

// `>=` because the count may pass the asked number between two samples.
std::optional<std::int64_t> SimRun::MinuteOfEvacuation(std::int64_t count) const {
    for (const Sample& s : samples) {
        if (s.Evacuations >= count) {
            return s.Minute;
        }
    }
    return std::nullopt;
}

// The first minute after the first evacuation whose top score beats the first run's. With top
// scores 40, 55, 60, 60, 62 and the evacuation in minute 3, `before` ends at 60, minute 4 only
// equals it, and the answer is 5. Empty when there was no evacuation or the score was never
// beaten.
std::optional<std::int64_t> SimRun::MinuteFirstEvacuationPays() const {
    const std::optional<std::int64_t> first = MinuteOfEvacuation(1);
    if (!first) {
        return std::nullopt;
    }
    std::int32_t before = 0;
    for (const Sample& s : samples) {
        if (s.Minute < *first) {
            before = s.TopScore;
        } else if (s.Minute == *first) {
            // The evacuation leaves the top score alone, so this row still holds the best of the first run.
            before = std::max(before, s.TopScore);
        } else if (s.TopScore > before) {
            return s.Minute;
        }
    }
    return std::nullopt;
}

// Splits the samples into stretches of unchanged top score. For scores 10, 10, 12, 12, 12 in
// minutes 1 to 5 it gives {2, 0, 10} and {2, 3, 12}: a length counts up to the last sample that
// still held the score.
std::vector<SimRun::Wall> SimRun::Walls(std::size_t count) const {
    std::vector<Wall> walls;
    if (samples.empty()) {
        return walls;
    }
    // Each stretch runs from a new top score to the next one, or to the end of the run.
    Wall open{0, 0, samples.front().TopScore};
    for (const Sample& s : samples) {
        if (s.TopScore > open.TopScore) {
            walls.push_back(open);
            open = {0, s.Minute, s.TopScore};
        }
        open.Minutes = s.Minute - open.FromMinute;
    }
    // The last stretch has no higher score to close it, so it is added here; a wall still standing
    // at the end is listed too.
    walls.push_back(open);
    // The longest first; of equal ones the earlier.
    std::stable_sort(walls.begin(), walls.end(), [](const Wall& a, const Wall& b) { return a.Minutes > b.Minutes; });
    // Cut only after sorting, so that the longest stretches are the ones kept.
    if (walls.size() > count) {
        walls.resize(count);
    }
    return walls;
}

SimRun::Wall SimRun::LongestWall() const {
    const std::vector<Wall> walls = Walls(1);
    return walls.empty() ? Wall{} : walls.front();
}

std::int64_t SimRun::LongestWallMinutes() const {
    return LongestWall().Minutes;
}

// Writes one key=value pair a line. A milestone that was not reached reads "never", so a reader of
// those keys must accept a word as well as a number.
void SimRun::WriteSummary(std::ostream& out) const {
    auto minutes = [](std::optional<std::int64_t> m) { return m ? std::to_string(*m) : std::string("never"); };
    out << "strategy=" << strategy.Name() << "\n";
    out << "seed=" << seed << "\n";
    // One sample is one minute, so this is the time really played, 0 when Play found no world.
    out << "minutes=" << samples.size() << "\n";
    for (std::int32_t level : {100, 250, 500, 1000}) {
        out << "minutes_to_level_" << level << "=" << minutes(MinuteOfLevel(level)) << "\n";
    }
    out << "minutes_to_first_evacuation=" << minutes(MinuteOfEvacuation(1)) << "\n";
    out << "minutes_to_tenth_evacuation=" << minutes(MinuteOfEvacuation(10)) << "\n";
    out << "minutes_to_new_top_score_after_first_evacuation=" << minutes(MinuteFirstEvacuationPays()) << "\n";
    out << "evacuations=" << (samples.empty() ? 0 : samples.back().Evacuations) << "\n";
    const Wall wall = LongestWall();
    out << "longest_minutes_without_new_top_score=" << wall.Minutes << "\n";
    // The level that held the player: the best reached, whose block would not fall.
    out << "longest_wall_from_minute=" << wall.FromMinute << "\n";
    out << "longest_wall_at_level=" << wall.TopScore << "\n";
    // The longest stretches as minutes,from_minute,level held at; a level divisible by 25 is a boss.
    std::size_t n = 0;
    // wall_1 repeats the longest wall above, since both come from Walls. Fewer lines appear when
    // the run had fewer stretches.
    for (const Wall& w : Walls(WallsListed)) {
        out << "wall_" << ++n << "=" << w.Minutes << "," << w.FromMinute << "," << w.TopScore << "\n";
    }
}
