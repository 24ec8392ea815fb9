#pragma once

#include <string>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "mining/BoosterType.h"

class Game;

// The boosters' rules over the flags and start times that the mining component holds: how long each lasts,
// granting one, expiring them on the device clock, and the remaining time the boosters panel shows.
class BoosterRules {
public:
    BoosterRules() = delete;

    static bool IsValid(BoosterType type);
    // 30 minutes; the auto-tap booster 15. Zero for a value outside the enumeration.
    static engine::TimeSpan Duration(BoosterType type);
    // The analytics event logged when the booster is granted; empty outside the enumeration.
    static std::string GrantEvent(BoosterType type);

    static bool IsRunning(const Game& game, BoosterType type);
    static engine::DateTime StartTime(const Game& game, BoosterType type);
    // Start + duration - now; meaningful only while the booster runs.
    static engine::TimeSpan Remaining(const Game& game, BoosterType type, engine::DateTime now);
    // "Time remaining: 29:58": the minutes and seconds components of the remaining time, two digits or more.
    static std::string RemainingText(const Game& game, BoosterType type, engine::DateTime now);

    // Asks for a rewarded offer and grants the booster when the offer reports success. Nothing happens for a
    // value outside the enumeration.
    static void UseBoost(Game& game, BoosterType type);
    // Logs the booster's event and starts it now; a running booster restarts its full duration.
    static void Grant(Game& game, BoosterType type, engine::DateTime now);
    // Switches off the first expired booster, in the order DPS, gold, prestige points, tap damage, then the
    // auto-tap booster. True when one was switched off: the mining loop then skips the rest of its frame,
    // so the frame in which a booster ends makes no automatic tap.
    static bool ExpireBoosters(Game& game, engine::DateTime now);
};
