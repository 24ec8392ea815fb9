#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Vector2.h"

class TextDamage;

// Keeps fast taps legible. Only a handful of damage numbers are alive at once, and a new one retires the oldest.
// Numbers stack: a new one comes in where its tap puts it and any number in its way moves up just clear of it,
// so none overlap; taps at one place that come faster than a number can rise clear are added into the newest
// number there instead.
class TextDamageStack {
public:
    static constexpr std::size_t MaxAlive = 5;
    // Points closer than this are the same place (automatic taps all land on the active block).
    static constexpr float SamePlaceRadius = 80.0f;
    // A tap this soon after the newest number at its place, of the same kind (critical or not), joins it.
    static constexpr double MergeSeconds = 0.25;
    // Space kept between two stacked numbers.
    static constexpr float Gap = 4.0f;

    // Shows the tap with the numbers of `pool` at `now` (unscaled World time); returns the number that shows it,
    // or null when the pool is empty.
    static TextDamage* Show(const std::vector<TextDamage*>& pool, double value, bool crit, engine::Vector2 point,
                            double now);

private:
    static void MakeRoomAbove(const std::vector<TextDamage*>& pool, TextDamage& shown);
};
