#pragma once

#include "engine/time/Clock.h"
#include "engine/time/TimeSpan.h"

namespace engine::xml {

struct Options {
    // The device's offset from UTC: date-times are written with it, and zoned ones are read back into it.
    TimeSpan LocalOffset;
    // When set, the device's zone instead: each date-time is written with the offset in force at it and read
    // back with the offset of its own instant, so a reading keeps its value across a change of summer time.
    const Clock* Zone = nullptr;
};

} // namespace engine::xml
