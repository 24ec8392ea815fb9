#pragma once

#include <cstdint>
#include <string>

// One leaderboard row as the game reads it. Place is 1-based; 0 when the query did not rank the row.
struct PlayerRow {
    std::string DeviceId;
    std::string UserName;
    std::int32_t Score = 0;
    std::int64_t Place = 0;

    bool operator==(const PlayerRow&) const = default;
};
