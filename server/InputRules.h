#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the service accepts from outside. Each Check returns the reason for a 400 response, or nothing when the
// value is fine. Every value is stored through bound parameters; these rules keep rows well formed, so that no
// stored value can break the text protocol that the game parses.
class InputRules {
public:
    static constexpr size_t MaxDeviceIdBytes = 128;
    static constexpr size_t MaxUserNameBytes = 64;
    static constexpr size_t MaxDetailsBytes = 128;
    static constexpr size_t MaxEventTextBytes = 64;

    static std::optional<std::string> CheckDeviceId(std::string_view deviceId);
    static std::optional<std::string> CheckUserName(std::string_view userName);
    // Free text of a statistics line ("gemsdetails", "prestigedetails").
    static std::optional<std::string> CheckDetails(std::string_view field, std::string_view text);
    // An analytics name (required) or parameter (may be empty).
    static std::optional<std::string> CheckEventText(std::string_view field, std::string_view text, bool required);
    // "YYYY-MM-DD", a day of the proleptic Gregorian calendar.
    static bool IsDay(std::string_view day);

    // A score: decimal digits only, 1 .. 2^31-1.
    static std::optional<std::int32_t> ParseScore(std::string_view text);
    // A signed decimal 64-bit integer, as the statistics counters are.
    static std::optional<std::int64_t> ParseInteger(std::string_view text);

    static bool IsValidUtf8(std::string_view text);
};
