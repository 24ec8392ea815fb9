#pragma once

#include <string>

#include "achievements/MissionType.h"

// The title of an achievement kind; "{X}" stands for the target of the row shown.
struct MissionData {
    MissionType Mission = MissionType::EarnCoins;
    std::string Name;
};
