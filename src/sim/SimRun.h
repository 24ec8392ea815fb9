#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class SimStrategy;
class SimSession;

// One simulated player: a strategy on one seed, played for a number of simulated minutes. Each minute adds a row
// to the CSV; the summary names the milestones and the longest wall. The same seed and strategy give the same
// output byte for byte.
class SimRun {
public:
    // Columns of a CSV row, written once per simulated minute.
    struct Sample {
        std::int64_t Minute = 0;
        std::int32_t Level = 0;
        std::int32_t TopScore = 0;
        double Gold = 0.0;
        double Dps = 0.0;
        double TapDamage = 0.0;
        double PrestigePoints = 0.0;
        double PrestigePointsSpent = 0.0;
        double Gems = 0.0;
        std::int64_t Evacuations = 0;
    };

    static constexpr int FramesPerSecond = 60;
    static constexpr const char* CsvHeader =
        "minute,level,top_score,gold,dps,tap_damage,prestige_points,prestige_points_spent,gems,evacuations";

    SimRun(SimStrategy& strategy, std::uint64_t seed);

    // Plays the given minutes; `progress` is told the minutes done so far after each one.
    void Play(SimSession& session, std::int64_t minutes, const std::function<void(std::int64_t)>& progress = {});

    const std::vector<Sample>& Samples() const { return samples; }
    void WriteCsv(std::ostream& out) const;
    void WriteSummary(std::ostream& out) const;

    // First minute at which the level reached `level`.
    std::optional<std::int64_t> MinuteOfLevel(std::int32_t level) const;
    // First minute at which the count of evacuations reached `count`.
    std::optional<std::int64_t> MinuteOfEvacuation(std::int64_t count) const;
    // First minute after the first evacuation at which the top score passes the best of the first run: when
    // the evacuation has paid for itself.
    std::optional<std::int64_t> MinuteFirstEvacuationPays() const;

    // The longest stretch without a new top score: how long, from which minute, and the top score it held at.
    struct Wall {
        std::int64_t Minutes = 0;
        std::int64_t FromMinute = 0;
        std::int32_t TopScore = 0;
    };
    Wall LongestWall() const;
    // The `count` longest stretches, the longest first.
    std::vector<Wall> Walls(std::size_t count) const;
    // Walls the summary lists.
    static constexpr std::size_t WallsListed = 5;
    std::int64_t LongestWallMinutes() const;

private:
    Sample Measure(std::int64_t minute) const;

    SimStrategy& strategy;
    std::uint64_t seed;
    std::vector<Sample> samples;
};
