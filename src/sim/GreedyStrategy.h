#pragma once

#include <cstdint>
#include <vector>

#include "sim/SimStrategy.h"

// A player who spends all gold on heroes, always on the level that adds the most damage per second for its
// price. The character's level counts by its tap damage times the automatic taps a second. Skills, boosters and
// active skills are the next steps to add here.
class GreedyStrategy final : public SimStrategy {
public:
    // At most this many levels a simulated second, as a player's taps would allow.
    static constexpr int PressesPerAct = 20;

    std::string Name() const override { return "greedy"; }
    void Act(SimSession& session) override;

    // Levels bought so far, per hero position.
    const std::vector<std::int64_t>& Bought() const { return bought; }

private:
    // The affordable hero level with the most damage a second for its price; 0 when none.
    int BestHero(const std::vector<bool>& refused) const;

    std::vector<std::int64_t> bought = std::vector<std::int64_t>(43, 0);
};
