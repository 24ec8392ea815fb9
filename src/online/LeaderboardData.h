#pragma once

#include <cstdint>
#include <string>

// One leaderboard row as the service sends it.
struct LeaderboardData {
    std::string DeviceID;
    std::string UserName;
    std::int32_t Score = 0;
    // 1-based place on the whole board; -1 when the service did not send one.
    std::int32_t Place = -1;

    bool operator==(const LeaderboardData&) const = default;
};
