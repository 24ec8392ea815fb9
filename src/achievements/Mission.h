#pragma once

#include <cstdint>
#include <string>

#include "achievements/MissionType.h"

// One level of an achievement kind. A row has either an integer target (Value) or a big-number target
// (BigNumberValue); the other stays 0.
struct Mission {
    std::string ID;
    MissionType Type = MissionType::EarnCoins;
    std::int32_t Value = 0;
    double BigNumberValue = 0;
    std::int32_t Reward = 0;

    double Target() const { return BigNumberValue > 0 ? BigNumberValue : static_cast<double>(Value); }
};
