#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/TimeSpan.h"

// The sums of the offline offer, over the span since the game last recorded itself as played.
class OfflineEarningsRules {
public:
    // Archaeologist upgrade 3 (ActiveSkill2Duration) lengthens the cap by an hour a level.
    static constexpr std::size_t CapUpgradeIndex = 3;
    static constexpr std::int32_t BaseCapHours = 8;

    // Whole hours (days folded in, not limited to 24), minutes and seconds of a span.
    struct Absence {
        std::int64_t Hours = 0;
        std::int32_t Minutes = 0;
        std::int32_t Seconds = 0;
    };
    static Absence Split(engine::TimeSpan span);
    // "02H:30M:10S", "100H:00M:00S": each part at least two digits, the hours in full.
    static std::string AbsenceText(engine::TimeSpan span);
    // The cap in whole hours for the archaeologist levels of the record.
    static std::int32_t CapHours(const std::vector<std::int32_t>& upgradesPrestige);
    // The absence in hours, a started minute counting as a whole one, in single precision.
    static float AbsenceHours(engine::TimeSpan span);
    // Half of what the DPS yields over the capped absence. A span that runs backwards (the device clock was
    // set back) pays nothing.
    static double Reward(double dps, engine::TimeSpan span, std::int32_t capHours);
};
