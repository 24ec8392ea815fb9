#pragma once

#include <cstdint>
#include <string>

// The latest economy statistics a device sent, kept for balancing and fraud checks.
struct StatisticsLine {
    std::string DeviceId;
    std::int64_t Gems = 0;
    std::int64_t Weapons = 0;
    std::string GemsDetails;
    std::int64_t TimeDetails = 0;
    std::string PrestigeDetails;
    // Unix time in milliseconds when the server received the line.
    std::int64_t ReceivedAtMs = 0;

    bool operator==(const StatisticsLine&) const = default;
};
