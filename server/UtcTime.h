#pragma once

#include <chrono>
#include <string>

// Time stamps in the forms the service sends: the HTTP date header and the UTC day of the analytics counters.
class UtcTime {
public:
    // IMF-fixdate, e.g. "Sun, 06 Nov 1994 08:49:37 GMT"; locale independent.
    static std::string HttpDate(std::chrono::system_clock::time_point time);
    // "1994-11-06".
    static std::string Day(std::chrono::system_clock::time_point time);
    // "1994-11-06T08:49:37.123Z", for log lines.
    static std::string Iso(std::chrono::system_clock::time_point time);
};
