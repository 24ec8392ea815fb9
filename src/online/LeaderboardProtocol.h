#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "online/LeaderboardData.h"

// The leaderboard service's text protocol, as pure functions: the request URLs (every query value
// percent-encoded, keys in the service's order) and the reading of its plain-text bodies.
class LeaderboardProtocol {
public:
    static constexpr std::string_view Delim = "[delim]";
    static constexpr std::string_view Endl = "[endl]";

    static constexpr std::string_view GetValuePath = "miner_getvalue.php";
    static constexpr std::string_view ScoreAndPositionPath = "miner_get_score_and_position.php";
    static constexpr std::string_view TopScoresPath = "miner_getvalues_50.php";
    static constexpr std::string_view SetValuePath = "miner_setvalue.php";
    static constexpr std::string_view SetInfoPath = "miner_setvalue_info_new.php";

    using Query = std::vector<std::pair<std::string_view, std::string>>;

    // base + path + "?k=v&…"; a base without its final "/" gets one.
    static std::string Url(std::string_view base, std::string_view path, const Query& query);
    static std::string GetValueUrl(std::string_view base, std::string_view device);
    static std::string ScoreAndPositionUrl(std::string_view base, std::string_view device);
    static std::string TopScoresUrl(std::string_view base);
    static std::string SetValueUrl(std::string_view base, std::string_view key, std::string_view deviceId,
                                   std::string_view userName, std::int32_t score);
    static std::string SetInfoUrl(std::string_view base, std::string_view deviceId, std::int32_t gems,
                                  std::int32_t weapons, std::string_view gemsDetails, std::int32_t timeDetails,
                                  std::string_view prestigeDetails);

    // "{earned}*{fromQuests}*0-{spent}={balance}", the balance in general decimal form.
    static std::string GemsDetails(std::int32_t earned, std::int32_t earnedQuests, std::int32_t spent, double balance);
    // "{points}_{spent}", both in general decimal form.
    static std::string PrestigeDetails(double points, double spent);

    // The pieces of text between separators; text without the separator is one piece.
    static std::vector<std::string_view> Split(std::string_view text, std::string_view separator);
    // A decimal integer with optional sign and surrounding white space; anything else, or out of range, is 0.
    static std::int32_t ParseNumber(std::string_view text);
    // One row: device, name, score and, when asked, the place. Nothing when the body holds no "[delim]" or
    // fewer fields than that.
    static std::optional<LeaderboardData> ParseRow(std::string_view body, bool withPlace);
    // Rows each followed by "[endl]"; the text after the last one is not a row, and a piece with fewer than three
    // fields ends the list.
    static std::vector<LeaderboardData> ParseList(std::string_view body);

    // A score is written only when it is at least 1 and the row held from the service is not marked with -1.
    static bool ShouldSaveUserScore(std::int32_t score, const std::optional<LeaderboardData>& held);
};
