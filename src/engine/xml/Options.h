#pragma once

#include "engine/time/TimeSpan.h"

namespace engine::xml {

struct Options {
    // The device's offset from UTC: date-times are written with it, and zoned ones are read back into it.
    TimeSpan LocalOffset;
};

} // namespace engine::xml
