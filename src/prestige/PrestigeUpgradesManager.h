#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "prestige/PrestigeUpgradeType.h"

struct PrestigeCoefficients;

// The archaeologist catalogue and its formulas: the value and the level price of every kind, and the coefficients
// the rest of the game reads. All static; levels come from UpgradesPrestige of the record.
class PrestigeUpgradesManager {
public:
    static constexpr int KindCount = 17;
    // Kind 14's value table stops here; a stored level above it is set back before the coefficients are built.
    static constexpr std::int32_t StartingGoldMaxLevel = 10;
    // Every price paid in prestige points for archaeologists is the list price times this, rounded up.
    static constexpr float PriceDiscount = 0.7f;

    static const std::array<std::string, KindCount>& Names();
    // Row descriptions; "{X}" stands for the current value.
    static const std::array<std::string, KindCount>& Descriptions();
    // What the hiring panel says of a kind.
    static const std::array<std::string, KindCount>& DescriptionsGeneric();
    // Hire price by the number of archaeologists already hired (before the discount).
    static const std::array<float, KindCount>& SummonCosts();

    // The value of a kind at a level; 1 for an unknown kind.
    static double GetValue(PrestigeUpgradeType kind, std::int32_t level);
    // The list price of reaching a level; 0 for level 1, which is the hire; 1 for an unknown kind.
    static double GetPrice(PrestigeUpgradeType kind, std::int32_t level);
    // 10 for the starting-gold kind, -1 (no maximum) for every other.
    static std::int32_t GetMaxLevel(PrestigeUpgradeType kind);
    // The value as a row shows it in place of "{X}".
    static std::string FormatValuesForDescription(PrestigeUpgradeType kind, std::int32_t level);
    // A row's description at a level, and what the hiring panel says of a kind, in the current language; the
    // English lines above where the language table has no text for the kind. Empty for an unknown kind.
    static std::string DescriptionText(PrestigeUpgradeType kind, std::int32_t level);
    static std::string DescriptionGenericText(PrestigeUpgradeType kind);

    // Rebuilds every coefficient from the levels in the record.
    static void CalculateCoofs();
    // The same from a list of levels (a missing entry is level 0), into `out`. Used by CalculateCoofs.
    static void CalculateCoofs(const std::vector<std::int32_t>& levels, PrestigeCoefficients& out);
};
