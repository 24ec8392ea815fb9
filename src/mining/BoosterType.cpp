/*
 * Converts booster types to their member names and back through one table. Its order must follow
 * the enumeration, shifted by one: Money is 2 and sits at index 1.
 */
#include "mining/BoosterType.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 5> Names = {"DPS", "Money", "Clicker", "Archaaeology", "TapDamage"};

} // namespace

std::string_view BoosterTypeName(BoosterType type) {
    const auto i = static_cast<int>(type) - 1;
    if (i < 0 || i >= static_cast<int>(Names.size())) {
        return {};
    }
    return Names[static_cast<std::size_t>(i)];
}

std::optional<BoosterType> BoosterTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<BoosterType>(i + 1);
        }
    }
    return std::nullopt;
}
