#pragma once

#include <optional>
#include <string_view>

// How good a mercenary is; it scales every perk and sets the extra lives. Stored by member name.
enum class MercenaryQuality {
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    Fabled = 4,
    Mythical = 5,
    Legendary = 6,
    Godlike = 7,
};

inline constexpr int MercenaryQualityCount = 8;

// The member name; empty for a value outside the enumeration.
std::string_view MercenaryQualityName(MercenaryQuality quality);
std::optional<MercenaryQuality> MercenaryQualityFromName(std::string_view name);
