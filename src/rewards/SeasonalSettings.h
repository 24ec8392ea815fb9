#pragma once

#include "engine/core/World.h"

// Seasonal switches an operator sets in the settings file. The New Year event stays off unless turned on: its
// candies, gift and exchanger only come back when someone decides to run it again. World-wide.
struct SeasonalSettings {
    bool NewYearEnabled = false;

    static SeasonalSettings& Get() { return engine::World::Current().State<SeasonalSettings>(); }
};
