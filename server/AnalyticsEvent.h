#pragma once

#include <cstdint>
#include <string>

// One counted analytics event. Param and Value are empty for events without a parameter.
struct AnalyticsEvent {
    std::string Name;
    std::string Param;
    std::string Value;
    std::int64_t Count = 0;

    bool operator==(const AnalyticsEvent&) const = default;
};
