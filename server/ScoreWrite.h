#pragma once

#include <cstdint>
#include <string>

// A validated score write: the score only ever rises, the name follows the latest write.
struct ScoreWrite {
    std::string DeviceId;
    std::string UserName;
    std::int32_t Score = 0;
};
