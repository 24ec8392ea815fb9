/*
 * Converts quest durations to their stored member names and back through one table, where an
 * entry's position is the enumerator's value.
 */
#include "mercenaries/QuestDuration.h"

#include <array>

namespace {

// These are storage keys such as "Hours_8"; changing one leaves records that hold it unmatched.
constexpr std::array<std::string_view, QuestDurationCount> Names = {
    "Minutes_5", "Minutes_15", "Minutes_30", "Hours_1", "Hours_2", "Hours_4", "Hours_8", "Days_1", "Days_2"};

} // namespace

std::string_view QuestDurationName(QuestDuration duration) {
    const auto i = static_cast<int>(duration);
    if (i < 0 || i >= QuestDurationCount) {
        return {};
    }
    return Names[static_cast<std::size_t>(i)];
}

std::optional<QuestDuration> QuestDurationFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<QuestDuration>(i);
        }
    }
    return std::nullopt;
}
