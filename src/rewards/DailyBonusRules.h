#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"
#include "rewards/DailyBonusReward.h"

// The daily bonus: one claim per calendar day of the device clock, advancing a 28-cell cycle by one per claim
// (not per day, so a missed day costs nothing but time). DailyBonusDay counts the claims of the cycle and is the
// next cell; TimeDailyBonusClaimed is the last claim, MinValue() before the first.
class DailyBonusRules {
public:
    static constexpr int CycleDays = 28;
    // Before the first evacuation the main-screen button waits for this level.
    static constexpr std::int32_t UnlockLevel = 36;

    static const std::array<DailyBonusReward, CycleDays>& Rewards();

    // True before the first claim and whenever the last claim was on another calendar date. The whole date is
    // compared: a claim on the same day of an earlier year is not today's.
    static bool Claimable(engine::DateTime now);
    // The same on the World's clock.
    static bool Claimable();
    // Whether the main-screen button may be shown at all: from level 36, or at any level after an evacuation.
    static bool ButtonAllowed(std::int32_t level, bool donePrestige);
    // Local midnight after the last claim.
    static engine::DateTime NextRewardTime();
    // "New reward in 00:00:30": the hours, minutes and seconds left to NextRewardTime.
    static std::string CountdownText(engine::DateTime now);

    // A finished cycle starts over (so does a damaged count outside 0 to 28); true when it did.
    static bool StartNewCycleIfDone();
    // Pays cell `cell` (0 to 27; anything else pays nothing) without recording a claim.
    static void Grant(int cell);
    // Pays the cell and records the claim at `now`. Gem and fragment counters of the statistics do not move.
    static void Claim(int cell, engine::DateTime now);
};
