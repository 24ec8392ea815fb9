/*
 * Decides when a daily bonus can be claimed and pays it from a fixed table into the shared
 * Progress record. Claim pays the cell, then stamps the time and moves the day count on; Claimable
 * and NextRewardTime work from that stamp. Claim tests neither the date nor whether the cell is
 * the next one, so its caller has to settle both first, with Claimable and StartNewCycleIfDone.
 */
#include "rewards/DailyBonusRules.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "engine/time/Clock.h"
#include "localization/LocalizationManager.h"
#include "progress/Progress.h"

namespace {

using K = DailyBonusReward::Kind;

constexpr DailyBonusReward Gems(std::int32_t n) { return {K::Gems, n, 0, 0}; }
constexpr DailyBonusReward Fragments(std::int32_t n) { return {K::WeaponFragments, n, 0, 0}; }
constexpr DailyBonusReward All(std::int32_t n) { return {K::AllWeapons, n, 0, 0}; }
constexpr DailyBonusReward Some(int first, int count, std::int32_t n) { return {K::Weapons, n, first, count}; }

// The position is the cell: the first entry is day 1 and the last, 5000 gems, is day 28. Too many
// entries fail to compile, but a missing one would quietly become a cell of 0 gems.
constexpr std::array<DailyBonusReward, DailyBonusRules::CycleDays> Table = {
    Gems(25),      Fragments(200), Gems(100),     Fragments(300), Gems(250),       Fragments(500), All(1),
    Gems(400),     Fragments(500), Gems(500),     Fragments(500), Gems(500),       Fragments(500), All(2),
    Gems(500),     Fragments(500), Gems(500),     Fragments(500), Gems(500),       Fragments(500), All(3),
    Some(0, 3, 10), Some(3, 3, 10), Some(6, 3, 8), Some(9, 3, 6), Some(12, 2, 5), All(3),         Gems(5000),
};

// Adds in 64 bits and clamps, because signed 32-bit overflow is undefined: 2147483647 + 1 stays
// 2147483647.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

const std::array<DailyBonusReward, DailyBonusRules::CycleDays>& DailyBonusRules::Rewards() { return Table; }

bool DailyBonusRules::Claimable(engine::DateTime now) {
    const engine::DateTime last = Progress::game().TimeDailyBonusClaimed;
    // Compares dates, not elapsed time: after a claim at 23:59 the next is open a minute later.
    return last == engine::DateTime::MinValue() || last.Date() != now.Date();
}

bool DailyBonusRules::Claimable() { return Claimable(engine::World::Current().GetClock().Now()); }

bool DailyBonusRules::ButtonAllowed(std::int32_t level, bool donePrestige) {
    return donePrestige || level >= UnlockLevel;
}

engine::DateTime DailyBonusRules::NextRewardTime() {
    // Date() drops the time of day, so a claim at 15:30 gives 00:00 on the following day.
    return Progress::game().TimeDailyBonusClaimed.Date().AddDays(1);
}

std::string DailyBonusRules::CountdownText(engine::DateTime now) {
    const engine::TimeSpan left = NextRewardTime() - now;
    return LocalizationManager::Format("daily.new_reward_in", left.Hours(), left.Minutes(), left.Seconds());
}

// Paying cell 27 leaves the count at 28, and it stays there until this is called; Claim doesn't
// wrap it.
bool DailyBonusRules::StartNewCycleIfDone() {
    auto& g = Progress::game();
    // A damaged count outside the cycle would leave no cell to claim for ever; it starts over too.
    if (g.DailyBonusDay >= CycleDays || g.DailyBonusDay < 0) {
        g.DailyBonusDay = 0;
        return true;
    }
    return false;
}

void DailyBonusRules::Grant(int cell) {
    if (cell < 0 || cell >= CycleDays) {
        return;
    }
    const DailyBonusReward& r = Table[static_cast<std::size_t>(cell)];
    auto& g = Progress::game();
    switch (r.Type) {
    case K::Gems:
        g.SetPremiumMoneyValue(g.PremiumMoneyValue() + r.Amount);
        break;
    case K::WeaponFragments:
        g.WeaponFragments = SaturatingAdd(g.WeaponFragments, r.Amount);
        break;
    case K::AllWeapons:
        // Raises each weapon in the record, owned or not, by the same amount.
        for (auto& w : g.Weapons) {
            w.Duplicates = SaturatingAdd(w.Duplicates, r.Amount);
        }
        break;
    case K::Weapons:
        // A shorter (damaged) list simply has fewer weapons to raise.
        for (int i = r.FirstWeapon; i < r.FirstWeapon + r.WeaponCount; ++i) {
            if (i < static_cast<int>(g.Weapons.size())) {
                auto& w = g.Weapons[static_cast<std::size_t>(i)];
                w.Duplicates = SaturatingAdd(w.Duplicates, r.Amount);
            }
        }
        break;
    }
}

// The time and the count move even if Grant pays nothing for a cell outside 0 to 27, so the day is
// used up either way.
void DailyBonusRules::Claim(int cell, engine::DateTime now) {
    Grant(cell);
    auto& g = Progress::game();
    g.TimeDailyBonusClaimed = now;
    g.DailyBonusDay = SaturatingAdd(g.DailyBonusDay, 1);
}
