#pragma once

#include <cstdint>
#include <vector>

#include "sim/SimStrategy.h"

// A player who takes every booster that is not running (each is a rewarded offer, granted at once in this build),
// uses every active skill that is ready, learns each hero skill as soon as the gold pays for it, and spends the
// rest on heroes, always on the level that adds the most damage per second for its price (the character's level
// counts by its tap damage times the automatic taps a second). When gold is plenty it buys ten or a hundred levels
// at a press, as a player switches the panel's buy mode.
class GreedyStrategy final : public SimStrategy {
public:
    // At most this many presses a simulated second, as a player's taps would allow.
    static constexpr int PressesPerAct = 20;
    // Levels are bought ten or a hundred at a press when they cost at most this share of the gold: so little that
    // the order of the single levels would not differ.
    static constexpr double BulkShare = 0.01;

    std::string Name() const override { return "greedy"; }
    void Act(SimSession& session) override;

    // Levels bought so far, per hero position.
    const std::vector<std::int64_t>& Bought() const { return bought; }
    int SkillsLearnt() const { return skillsLearnt; }
    int ActiveSkillsUsed() const { return activated; }
    int BoostersTaken() const { return boosted; }

private:
    // The affordable hero level with the most damage a second for its price; 0 when none.
    int BestHero(const std::vector<bool>& refused) const;
    // The hero panel's buy mode for the next press on a hero's row.
    void ChooseMode(SimSession& session, int position);
    void UseBoosters(SimSession& session);
    void UseActiveSkills(SimSession& session);
    void LearnSkills(SimSession& session);

    std::vector<std::int64_t> bought = std::vector<std::int64_t>(43, 0);
    int skillsLearnt = 0;
    int activated = 0;
    int boosted = 0;
};
