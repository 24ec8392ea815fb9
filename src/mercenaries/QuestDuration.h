#pragma once

#include <optional>
#include <string_view>

// How long a quest lasts. Stored by member name.
enum class QuestDuration {
    Minutes_5 = 0,
    Minutes_15 = 1,
    Minutes_30 = 2,
    Hours_1 = 3,
    Hours_2 = 4,
    Hours_4 = 5,
    Hours_8 = 6,
    Days_1 = 7,
    Days_2 = 8,
};

inline constexpr int QuestDurationCount = 9;

// The member name; empty for a value outside the enumeration.
std::string_view QuestDurationName(QuestDuration duration);
std::optional<QuestDuration> QuestDurationFromName(std::string_view name);
