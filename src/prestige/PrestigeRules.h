#pragma once

#include <cstdint>

struct ProgressGame;

// The evacuation: banks the run's prestige points, wipes the run and restarts the game scene. The archaeologist
// coefficients decide where and with how much gold the new run starts; everything bought with prestige points
// survives.
class PrestigeRules {
public:
    // Run points that unlock the evacuation for a player without archaeologist experience.
    static constexpr double PrestigeMinimumPoints = 20;
    // An archaeologist above this level, or more points than this spent on them, unlocks it with any run points.
    static constexpr std::int32_t ExperiencedArchaeologistLevel = 9;
    static constexpr double ExperiencedPointsSpent = 100;
    // Hero positions 1 to this one are wiped; position 0 is no hero and keeps its value.
    static constexpr int LastResetHeroPosition = 45;

    // Whether the evacuation button can be pressed.
    static bool CanPrestige(const ProgressGame& g);

    // Performs every step of the evacuation in order and asks for the game scene to be loaded again. It has no
    // precondition of its own: evacuating with no run points still wipes the run.
    static void DoPrestige();

    // The archaeologists' reset without its gem price.
    static void FreeReset();

    // True between the first evacuation ever and the next evacuation or start.
    static bool FirstPrestige();
};
