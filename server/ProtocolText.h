#pragma once

#include "PlayerRow.h"

#include <string>
#include <string_view>
#include <vector>

// The plain-text bodies the game parses: a row is its fields joined by "[delim]"; a list is rows each followed
// by "[endl]". A row body without "[delim]" means "no row".
class ProtocolText {
public:
    static constexpr std::string_view Delim = "[delim]";
    static constexpr std::string_view Endl = "[endl]";
    // The body for "no row for this device".
    static constexpr std::string_view NoRow = "none";

    // device[delim]name[delim]score, and [delim]place when asked.
    static std::string Row(const PlayerRow& row, bool withPlace);
    static std::string List(const std::vector<PlayerRow>& rows);
};
