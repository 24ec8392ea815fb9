#include "sim/SimRun.h"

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
    // Evacuations are not counted until the game has them.
    return s;
}

void SimRun::Play(SimSession& session, std::int64_t minutes, const std::function<void(std::int64_t)>& progress) {
    engine::World* world = session.Runner().CurrentWorld();
    if (!world) {
        return;
    }
    for (std::int64_t m = 0; m < minutes; ++m) {
        for (int second = 0; second < 60; ++second) {
            {
                engine::WorldScope scope(*world);
                strategy.Act(session);
            }
            session.Frames(FramesPerSecond);
        }
        engine::WorldScope scope(*world);
        samples.push_back(Measure(m + 1));
        if (progress) {
            progress(m + 1);
        }
    }
}

void SimRun::WriteCsv(std::ostream& out) const {
    out << CsvHeader << "\n";
    for (const Sample& s : samples) {
        out << s.Minute << "," << s.Level << "," << s.TopScore << "," << Number(s.Gold) << "," << Number(s.Dps) << ","
            << Number(s.TapDamage) << "," << Number(s.PrestigePoints) << "," << Number(s.PrestigePointsSpent) << ","
            << Number(s.Gems) << "," << s.Evacuations << "\n";
    }
}

std::optional<std::int64_t> SimRun::MinuteOfLevel(std::int32_t level) const {
    for (const Sample& s : samples) {
        if (s.Level >= level) {
            return s.Minute;
        }
    }
    return std::nullopt;
}

std::int64_t SimRun::LongestWallMinutes() const {
    std::int64_t longest = 0;
    std::int64_t since = 0; // minute of the last new top score
    std::int32_t top = samples.empty() ? 0 : samples.front().TopScore;
    for (const Sample& s : samples) {
        if (s.TopScore > top) {
            top = s.TopScore;
            since = s.Minute;
        }
        longest = std::max(longest, s.Minute - since);
    }
    return longest;
}

void SimRun::WriteSummary(std::ostream& out) const {
    auto minutes = [](std::optional<std::int64_t> m) { return m ? std::to_string(*m) : std::string("never"); };
    out << "strategy=" << strategy.Name() << "\n";
    out << "seed=" << seed << "\n";
    out << "minutes=" << samples.size() << "\n";
    for (std::int32_t level : {100, 250, 500, 1000}) {
        out << "minutes_to_level_" << level << "=" << minutes(MinuteOfLevel(level)) << "\n";
    }
    // The game has no evacuation yet; these stay empty until it does.
    out << "minutes_to_first_evacuation=never\n";
    out << "minutes_to_tenth_evacuation=never\n";
    out << "longest_minutes_without_new_top_score=" << LongestWallMinutes() << "\n";
}
