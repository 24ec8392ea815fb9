/*
 * Converts qualities to their stored member names and back through one table, where an entry's
 * position is the enumerator's value.
 */
#include "mercenaries/MercenaryQuality.h"

#include <array>

namespace {

constexpr std::array<std::string_view, MercenaryQualityCount> Names = {"Common", "Uncommon", "Rare",      "Epic",
                                                                       "Fabled", "Mythical", "Legendary", "Godlike"};

} // namespace

std::string_view MercenaryQualityName(MercenaryQuality quality) {
    const auto i = static_cast<int>(quality);
    if (i < 0 || i >= MercenaryQualityCount) {
        return {};
    }
    return Names[static_cast<std::size_t>(i)];
}

// The match is exact and case-sensitive; an unknown name gives nullopt, and the caller picks the
// fallback.
std::optional<MercenaryQuality> MercenaryQualityFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<MercenaryQuality>(i);
        }
    }
    return std::nullopt;
}
