#pragma once

#include <cstdint>
#include <vector>

#include "sim/SimStrategy.h"

// A player who uses every active skill that is ready, learns each hero skill as soon as the gold pays for it, and
// spends the rest on heroes, always on the level that adds the most damage per second for its price (the
// character's level counts by its tap damage times the automatic taps a second). Boosters, which come from
// rewarded offers, are the next step to add here.
class GreedyStrategy final : public SimStrategy {
public:
    // At most this many levels a simulated second, as a player's taps would allow.
    static constexpr int PressesPerAct = 20;

    std::string Name() const override { return "greedy"; }
    void Act(SimSession& session) override;

    // Levels bought so far, per hero position.
    const std::vector<std::int64_t>& Bought() const { return bought; }
    int SkillsLearnt() const { return skillsLearnt; }
    int ActiveSkillsUsed() const { return activated; }

private:
    // The affordable hero level with the most damage a second for its price; 0 when none.
    int BestHero(const std::vector<bool>& refused) const;
    void UseActiveSkills(SimSession& session);
    void LearnSkills(SimSession& session);
    static bool Shown(const char* path);

    std::vector<std::int64_t> bought = std::vector<std::int64_t>(43, 0);
    int skillsLearnt = 0;
    int activated = 0;
};
