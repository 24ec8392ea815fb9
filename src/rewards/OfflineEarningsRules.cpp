/*
 * Turns a time span into display parts and into gold. Split feeds both the text and AbsenceHours,
 * and Reward caps those hours before multiplying by the DPS.
 */
#include "rewards/OfflineEarningsRules.h"

#include <algorithm>

#include "engine/text/Format.h"

OfflineEarningsRules::Absence OfflineEarningsRules::Split(engine::TimeSpan span) {
    Absence a;
    const int days = span.Days();
    // Days fold into hours in 64 bits: 4 days and 4 hours give 100. Negative days count as zero.
    a.Hours = 24 * std::int64_t{days > 0 ? days : 0} + span.Hours();
    a.Minutes = span.Minutes();
    a.Seconds = span.Seconds();
    return a;
}

std::string OfflineEarningsRules::AbsenceText(engine::TimeSpan span) {
    const Absence a = Split(span);
    return engine::Format("{0:D2}H:{1:D2}M:{2:D2}S", a.Hours, a.Minutes, a.Seconds);
}

std::int32_t OfflineEarningsRules::CapHours(const std::vector<std::int32_t>& upgradesPrestige) {
    // A record with too few entries counts as level 0 and gets the base cap.
    const std::int32_t level = CapUpgradeIndex < upgradesPrestige.size() ? upgradesPrestige[CapUpgradeIndex] : 0;
    if (level <= 0) {
        return BaseCapHours;
    }
    // A damaged level must not overflow the cap.
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{BaseCapHours} + level, INT32_MAX));
}

float OfflineEarningsRules::AbsenceHours(engine::TimeSpan span) {
    const Absence a = Split(span);
    // 2 h 30 min 10 s counts as 2 h 31 min; 59 min 1 s becomes 60 minutes, a full hour.
    const std::int32_t minutes = a.Seconds > 0 ? a.Minutes + 1 : a.Minutes;
    return static_cast<float>(a.Hours) + static_cast<float>(minutes) / 60.0f;
}

double OfflineEarningsRules::Reward(double dps, engine::TimeSpan span, std::int32_t capHours) {
    if (span < engine::TimeSpan::Zero()) {
        return 0.0;
    }
    const float hours = std::min(AbsenceHours(span), static_cast<float>(capHours));
    const float seconds = hours * 60.0f * 60.0f;
    // At 10 DPS, 10 hours away with a cap of 8 pay 10 * 28800 * 0.5 = 144000.
    return dps * static_cast<double>(seconds) * 0.5;
}
