/*
 * Builds the text bodies by appending fields; List reuses Row without the place.
 */
#include "ProtocolText.h"

std::string ProtocolText::Row(const PlayerRow& row, bool withPlace) {
    std::string text;
    // The 40 covers three 7-byte delimiters, a ten-digit score and a nine-digit place.
    text.reserve(row.DeviceId.size() + row.UserName.size() + 40);
    text.append(row.DeviceId).append(Delim).append(row.UserName).append(Delim).append(std::to_string(row.Score));
    if (withPlace) {
        text.append(Delim).append(std::to_string(row.Place));
    }
    return text;
}

std::string ProtocolText::List(const std::vector<PlayerRow>& rows) {
    std::string text;
    for (const auto& row : rows) {
        text.append(Row(row, false)).append(Endl);
    }
    return text;
}
