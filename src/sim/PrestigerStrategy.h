#pragma once

#include <cstdint>
#include <string>

#include "prestige/PrestigeUpgradeType.h"
#include "sim/GreedyStrategy.h"
#include "sim/SimStrategy.h"

// A player who plays the run as the greedy one does, evacuates once the run's points per hour start falling, and
// spends the banked points on archaeologists by value, all through the evacuation and archaeologist panels.
//
// The run's rate is the points it would bank now over the hours it has lasted. Right after a boss the rate jumps;
// between bosses it sinks, and while the bosses come quickly every jump lifts it higher. Once it has sunk a good
// way below the best it reached, the bosses have slowed down for good, and a new run, stronger by the banked
// points, earns faster: that is the moment to evacuate.
//
// Each archaeologist level, or a hire of an offered kind, is valued by how much faster it makes a run: the
// logarithm of the factor it adds, weighed by how much of the game that factor touches. A purchase is made when
// its gain beats what the spent points take away (every banked point adds 1 % to the heroes' damage), always the
// best gain per point first. While no offered kind is worth its hire, the offers are rerolled for free through a
// rewarded offer, a few times a run.
class PrestigerStrategy final : public SimStrategy {
public:
    // The run is evacuated when its rate falls below this share of the best rate it reached.
    static constexpr double EvacuateBelowBest = 0.85;
    // The first minute of a run sets no best rate: one early boss would make it look far too good.
    static constexpr double MinimumRunSeconds = 60.0;
    // A higher starting level is worth buying only while the character alone, at the start of a run, breaks its
    // first block within this many seconds: past that a run starts where nothing can dig and stays there.
    static constexpr double StartBlockSeconds = 10.0;
    // At most this many archaeologist presses a simulated second.
    static constexpr int PressesPerAct = 40;
    // Free rerolls of the hiring offers after an evacuation, taken while no offer is worth its points.
    static constexpr int RerollsPerRun = 5;

    std::string Name() const override { return "prestiger"; }
    void Act(SimSession& session) override;
    std::int64_t Evacuations() const override { return evacuations; }

    // Archaeologist levels bought through the rows, and hires through the hiring panel.
    std::int64_t LevelsBought() const { return levelsBought; }
    int Hires() const { return hires; }
    int Rerolls() const { return rerolls; }
    const GreedyStrategy& Greedy() const { return greedy; }

    // What the spending weighs: the share of the damage that comes from taps, the chance of a critical tap and
    // the skills' critical multiplier, as they stood when the run ended.
    struct Weights {
        double TapShare = 0.5;
        double CritChance = 0.1;
        double CritMultiplier = 1.0;
        // Damage a second at the start of a run, before any hero is bought again.
        double StartDamage = 0.0;
    };
    // The log of how much faster one more level of the kind makes a run, from `level`.
    static double Gain(PrestigeUpgradeType kind, std::int32_t level, const Weights& weights);

private:
    bool TimeToEvacuate(double now);
    bool Evacuate(SimSession& session, double now);
    void Spend(SimSession& session);
    // One purchase, the best by gain per point; false when nothing is worth its points.
    bool BuyBest(SimSession& session);
    bool Hire(SimSession& session, PrestigeUpgradeType kind);
    bool BuyLevel(SimSession& session, PrestigeUpgradeType kind);
    static Weights Measure();
    static double DamagePerSecond();

    GreedyStrategy greedy;
    double runStart = -1.0;
    double bestRate = 0.0;
    bool spending = true;
    bool freshRun = true;
    Weights weights;
    std::int64_t evacuations = 0;
    std::int64_t levelsBought = 0;
    int hires = 0;
    int rerolls = 0;
    int rerollsLeft = RerollsPerRun;
};
