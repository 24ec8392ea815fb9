/*
 * Composes the request URLs and turns the service's replies into rows. Each URL goes through Url,
 * with the named functions supplying the path and the query. Replies are cut by Split, into rows
 * and then fields for a list, or straight into fields for a single row, and their numbers are read
 * by ParseNumber. Split returns views into the body, so its pieces are valid only while the body
 * lives; the finished rows hold copies.
 */
#include "online/LeaderboardProtocol.h"

#include <string>

#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/PercentEncoding.h"

namespace {

// A fixed set of characters, so unlike std::isspace it ignores the locale and may be given a
// negative char.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string LeaderboardProtocol::Url(std::string_view base, std::string_view path, const Query& query) {
    std::string url(base);
    // The empty test has to come first, since back() on an empty string is undefined. An empty
    // base gives a URL starting with "/".
    if (url.empty() || url.back() != '/') {
        url += '/';
    }
    url += path;
    // Base "a", path "b" and the pairs k=v, w=x give "a/b?k=v&w=x"; an empty query adds no "?".
    char joint = '?';
    for (const auto& [key, value] : query) {
        url += joint;
        url += key;
        url += '=';
        // Only the value is encoded. Paths and keys are appended as they are, so they must already
        // be fit for a URL.
        url += engine::PercentEncode(value);
        joint = '&';
    }
    return url;
}

std::string LeaderboardProtocol::GetValueUrl(std::string_view base, std::string_view device) {
    return Url(base, GetValuePath, {{"device", std::string(device)}});
}

std::string LeaderboardProtocol::ScoreAndPositionUrl(std::string_view base, std::string_view device) {
    return Url(base, ScoreAndPositionPath, {{"device", std::string(device)}});
}

std::string LeaderboardProtocol::TopScoresUrl(std::string_view base) {
    return Url(base, TopScoresPath, {});
}

std::string LeaderboardProtocol::SetValueUrl(std::string_view base, std::string_view key, std::string_view deviceId,
                                             std::string_view userName, std::int32_t score) {
    return Url(base, SetValuePath,
               {{"key", std::string(key)},
                {"deviceid", std::string(deviceId)},
                {"username", std::string(userName)},
                {"score", std::to_string(score)}});
}

std::string LeaderboardProtocol::SetInfoUrl(std::string_view base, std::string_view deviceId, std::int32_t gems,
                                            std::int32_t weapons, std::string_view gemsDetails,
                                            std::int32_t timeDetails, std::string_view prestigeDetails) {
    return Url(base, SetInfoPath,
               {{"deviceid", std::string(deviceId)},
                {"gems", std::to_string(gems)},
                {"weapons", std::to_string(weapons)},
                {"gemsdetails", std::string(gemsDetails)},
                {"timedetails", std::to_string(timeDetails)},
                {"prestigedetails", std::string(prestigeDetails)}});
}

std::string LeaderboardProtocol::GemsDetails(std::int32_t earned, std::int32_t earnedQuests, std::int32_t spent,
                                             double balance) {
    // The third number is a constant 0: earned 10, quests 3, spent 4 and balance 6 give
    // "10*3*0-4=6".
    return engine::Format("{0}*{1}*{2}-{3}={4}", earned, earnedQuests, 0, spent, engine::FormatGeneral(balance, 15));
}

std::string LeaderboardProtocol::PrestigeDetails(double points, double spent) {
    return engine::FormatGeneral(points, 15) + "_" + engine::FormatGeneral(spent, 15);
}

// Empty pieces are kept, so n separators give n + 1 pieces: "a[delim][delim]b" yields "a", "" and
// "b". The separator must not be empty, or `start` would never advance and the loop would not end.
std::vector<std::string_view> LeaderboardProtocol::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::int32_t LeaderboardProtocol::ParseNumber(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    // An unreadable number does not reject its row; the field just becomes 0.
    return engine::ParseInt32(text).value_or(0);
}

std::optional<LeaderboardData> LeaderboardProtocol::ParseRow(std::string_view body, bool withPlace) {
    if (body.find(Delim) == std::string_view::npos) {
        return std::nullopt;
    }
    const auto fields = Split(body, Delim);
    // Fields beyond the required ones are ignored.
    if (fields.size() < (withPlace ? 4u : 3u)) {
        return std::nullopt;
    }
    LeaderboardData row;
    row.DeviceID = std::string(fields[0]);
    row.UserName = std::string(fields[1]);
    row.Score = ParseNumber(fields[2]);
    // Without this the place stays -1, which LeaderboardUI takes as a row still lacking its place
    // and asks for again.
    if (withPlace) {
        row.Place = ParseNumber(fields[3]);
    }
    return row;
}

// "a[delim]b[delim]3[endl]x" gives one row, as "x" is dropped. A body without "[endl]" gives none.
std::vector<LeaderboardData> LeaderboardProtocol::ParseList(std::string_view body) {
    auto pieces = Split(body, Endl);
    pieces.pop_back(); // Split always yields at least one piece: the text after the last "[endl]"
    std::vector<LeaderboardData> rows;
    rows.reserve(pieces.size());
    for (const auto piece : pieces) {
        const auto fields = Split(piece, Delim);
        if (fields.size() < 3) {
            // Stops instead of skipping: rows already read are kept and those after the short
            // piece are lost.
            break;
        }
        rows.push_back(LeaderboardData{std::string(fields[0]), std::string(fields[1]), ParseNumber(fields[2]), -1});
    }
    return rows;
}

bool LeaderboardProtocol::ShouldSaveUserScore(std::int32_t score, const std::optional<LeaderboardData>& held) {
    // While no row is held the score alone decides.
    return score >= 1 && (!held || held->Score != -1);
}
