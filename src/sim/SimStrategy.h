#pragma once

#include <cstdint>
#include <string>

class SimSession;

// One kind of simulated player. The simulator calls Act between frames once a simulated second, and the strategy
// plays only through the session's commands: presses on the real panels, as a player's fingers would, so every
// purchase goes through the same rules as the player's.
//
// New features plug in here: the purchases of weapons, mercenaries or the daily bonus are further classes or
// further steps in Act.
class SimStrategy {
public:
    virtual ~SimStrategy() = default;
    virtual std::string Name() const = 0;
    virtual void Act(SimSession& session) = 0;
    // Evacuations pressed so far.
    virtual std::int64_t Evacuations() const { return 0; }
};
