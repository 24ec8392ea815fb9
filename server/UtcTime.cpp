/*
 * Formats a system clock time as UTC text in three fixed layouts. Each formatter gets its calendar
 * fields from Broken and prints them into a local buffer; Iso works out the milliseconds itself,
 * as those fields stop at whole seconds.
 */
#include "UtcTime.h"

#include <cstdio>
#include <ctime>

namespace {

std::tm Broken(std::chrono::system_clock::time_point time) {
    // Rounds down, also before 1970: 1 ms before the epoch belongs to second -1, not 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

} // namespace

std::string UtcTime::HttpDate(std::chrono::system_clock::time_point time) {
    static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto tm = Broken(time);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", Days[tm.tm_wday % 7], tm.tm_mday,
                  Months[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::string UtcTime::Day(std::chrono::system_clock::time_point time) {
    const auto tm = Broken(time);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string UtcTime::Iso(std::chrono::system_clock::time_point time) {
    const auto tm = Broken(time);
    // The remainder is negative before 1970: 1 ms before the epoch gives -1, printed as 999 after
    // the 23:59:59 that Broken returns.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms < 0 ? ms + 1000 : ms));
    return text;
}
