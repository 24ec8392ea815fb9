#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ticker.h"

class TextDamage;

// Rises and fades the damage numbers under its object, all of them in one sequence: a handful are alive at every
// tap, and one step for all costs far less than a sequence each. The numbers keep the order they were shown in
// and the frames a sequence of their own would step them on: from the tick after the one they were shown in.
class TextDamageRise : public engine::Component, private engine::Ticker {
public:
    // Takes a number about to make its first step (again, if it was rising); false when this cannot run it,
    // being hidden, and the number must rise by itself.
    bool Add(TextDamage& number);
    void Remove(const TextDamage& number);
    std::size_t Rising() const;

    void OnDisable() override;

private:
    bool Step() override;

    struct Entry {
        TextDamage* Number;
        std::uint64_t AddedInTick; // the scheduler tick it came in, 0 between ticks
    };
    std::vector<Entry> rising; // in the order shown; an entry removed during a step is emptied, then dropped
    std::uint64_t sequence = 0;
    bool starting = false;
    bool stepping = false;
};
