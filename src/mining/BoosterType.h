#pragma once

#include <optional>
#include <string_view>

// The timed bonuses earned through a rewarded offer. The values start at 1; 0 is no booster.
enum class BoosterType { DPS = 1, Money = 2, Clicker = 3, Archaaeology = 4, TapDamage = 5 };

// The member name; empty for a value outside the enumeration.
std::string_view BoosterTypeName(BoosterType type);
std::optional<BoosterType> BoosterTypeFromName(std::string_view name);
