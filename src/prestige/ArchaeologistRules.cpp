/*
 * Works out what levels, hires and resets cost or give back, and applies them to the progress
 * record. The actions check their conditions first and change nothing when they refuse; after that
 * they move the points or gems and the levels, and those that touch levels end with LevelsChanged.
 * A level of 0 means not hired: Hire takes a kind to 1 and BuyLevels raises it from there. Points
 * paid also go into a running total, which a later Refund can give back.
 */
#include "prestige/ArchaeologistRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "achievements/MissionsManager.h"
#include "common/StaticUtilities.h"
#include "mining/DerivedFactors.h"
#include "mining/Game.h"
#include "mining/UpgradesMult.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "progress/Progress.h"

namespace {

// Level costs are discounted in double precision, while HirePrice multiplies by the unwidened
// constant.
constexpr double DiscountFactor = static_cast<double>(PrestigeUpgradesManager::PriceDiscount);

int KindIndex(PrestigeUpgradeType kind) {
    return static_cast<int>(kind);
}

bool IsKind(PrestigeUpgradeType kind) {
    return KindIndex(kind) >= 0 && KindIndex(kind) < ArchaeologistRules::KindCount;
}

// Counters come from the store; a damaged one must not wrap round.
std::int32_t SaturatingAdd(std::int32_t value, std::int64_t n) {
    // The sum is made in 64 bits and then clamped: 2147483647 plus 5 stays 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{value} + n, INT32_MIN, INT32_MAX));
}

} // namespace

std::int32_t ArchaeologistRules::Level(PrestigeUpgradeType kind) {
    const auto& levels = Progress::game().UpgradesPrestige;
    const int k = KindIndex(kind);
    return k >= 0 && k < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(k)] : 0;
}

int ArchaeologistRules::HiredCount() {
    int hired = 0;
    for (int k = 0; k < KindCount; ++k) {
        hired += Level(static_cast<PrestigeUpgradeType>(k)) > 0 ? 1 : 0;
    }
    return hired;
}

bool ArchaeologistRules::IsHireable(PrestigeUpgradeType kind) {
    return IsKind(kind) && kind != PrestigeUpgradeType::IdleGold && kind != PrestigeUpgradeType::IdleDPS;
}

bool ArchaeologistRules::IsAtMaxLevel(PrestigeUpgradeType kind, std::int32_t level) {
    const std::int32_t max = PrestigeUpgradesManager::GetMaxLevel(kind);
    // A negative maximum means the kind has none, so it never counts as being at its maximum.
    return max >= 0 && level >= max;
}

double ArchaeologistRules::LevelsCost(PrestigeUpgradeType kind, std::int32_t level, std::int32_t n) {
    double total = 0;
    // For level 4 and n 3 this adds the prices of levels 5, 6 and 7. The counter has 64 bits
    // because level + n can pass the 32-bit range, and a 32-bit counter could never exceed
    // INT32_MAX to end the loop.
    for (std::int64_t l = std::int64_t{level} + 1; l <= std::int64_t{level} + n && l <= INT32_MAX; ++l) {
        total += std::floor(PrestigeUpgradesManager::GetPrice(kind, static_cast<std::int32_t>(l)));
    }
    // The discount and the rounding up apply once to the whole sum, so three levels bought
    // together can cost less than the same three bought singly, but never more.
    return std::ceil(total * DiscountFactor);
}

ArchaeologistRules::Purchase ArchaeologistRules::GetPurchase(PrestigeUpgradeType kind, MultType mode) {
    return GetPurchase(kind, Level(kind), mode, Progress::game().PrestigePointsValue());
}

ArchaeologistRules::Purchase ArchaeologistRules::GetPurchase(PrestigeUpgradeType kind, std::int32_t level,
                                                             MultType mode, double banked) {
    // This is the room left before the level would overflow, narrowed by the kind's maximum. A
    // stored level of 12 with a maximum of 10 leaves 0 levels rather than -2.
    std::int64_t limit = std::int64_t{INT32_MAX} - level;
    const std::int32_t max = PrestigeUpgradesManager::GetMaxLevel(kind);
    if (max >= 0) {
        limit = std::min<std::int64_t>(limit, std::max<std::int64_t>(0, std::int64_t{max} - level));
    }
    Purchase p;
    const int multiplier = UpgradesMult::GetMultiplier(mode);
    // A positive multiplier is a fixed step, cut to the room left: 100 with 30 levels to go gives
    // 30. The banked points are not looked at here, so the caller has to compare the cost with
    // them. Other values go on to the search below.
    if (multiplier > 0) {
        p.Count = static_cast<std::int32_t>(std::min<std::int64_t>(multiplier, limit));
        p.Cost = LevelsCost(kind, level, p.Count > 0 ? p.Count : 1);
        return p;
    }
    // The cost only grows with the count, so the levels are added one by one until the points run out; the sum
    // found is the cost, so the rows of an open list in this mode price each level once per refresh.
    const std::int64_t most = std::min<std::int64_t>(MaxPurchaseLevels, limit);
    double total = 0;
    for (std::int64_t n = 1; n <= most; ++n) {
        // The total is kept undiscounted, so each candidate is priced as LevelsCost would price
        // it. Taking a factor of 0.5 as an example, floored prices of 10, 20 and 40 cost 5, 15 and
        // 35 in sum; with 16 points banked the loop stops at Count 2 and Cost 15.
        const double next =
            total + std::floor(PrestigeUpgradesManager::GetPrice(kind, static_cast<std::int32_t>(level + n)));
        if (std::ceil(next * DiscountFactor) > banked) {
            break;
        }
        total = next;
        p.Count = static_cast<std::int32_t>(n);
    }
    p.Cost = p.Count > 0 ? std::ceil(total * DiscountFactor) : LevelsCost(kind, level, 1);
    return p;
}

bool ArchaeologistRules::BuyLevels(PrestigeUpgradeType kind, MultType mode) {
    const std::int32_t level = Level(kind);
    // Level 1 is the hire and has its own price; an unhired kind is not levelled up here.
    if (!IsKind(kind) || level <= 0) {
        return false;
    }
    auto& g = Progress::game();
    const Purchase p = GetPurchase(kind, level, mode, g.PrestigePointsValue());
    // The fixed modes can return a cost above the balance. There is no partial purchase: a step of
    // 10 with points for 7 buys nothing.
    if (p.Count <= 0 || p.Cost > g.PrestigePointsValue()) {
        return false;
    }
    // The same amount leaves the bank and enters the spent total. If the two went apart, a later
    // reset would give back a different sum than was paid.
    g.SetPrestigePointsValue(g.PrestigePointsValue() - p.Cost);
    g.SetPrestigePointsSpentValue(g.PrestigePointsSpentValue() + p.Cost);
    g.UpgradesPrestige[static_cast<std::size_t>(KindIndex(kind))] = SaturatingAdd(level, p.Count);
    MissionsManager::IncrementMission(MissionType::PrestigeUpgrades, p.Count);
    LevelsChanged();
    return true;
}

float ArchaeologistRules::HirePrice() {
    // All seventeen kinds hired only happens in a damaged record; the last cost stands for any beyond.
    const auto hired = static_cast<std::size_t>(std::min(HiredCount(), KindCount - 1));
    // The index is the number already hired, so with three hired the fourth entry is the next
    // price.
    return std::ceil(PrestigeUpgradesManager::SummonCosts()[hired] * PrestigeUpgradesManager::PriceDiscount);
}

// The record's length is checked as well, because Level reads a missing entry as 0 while the write
// below needs the entry to exist.
bool ArchaeologistRules::Hire(PrestigeUpgradeType kind) {
    auto& g = Progress::game();
    // Hiring a hired kind again would throw its levels away.
    if (!IsHireable(kind) || Level(kind) > 0 || static_cast<int>(g.UpgradesPrestige.size()) <= KindIndex(kind)) {
        return false;
    }
    const double price = static_cast<double>(HirePrice());
    if (g.PrestigePointsValue() < price) {
        return false;
    }
    g.SetPrestigePointsValue(g.PrestigePointsValue() - price);
    g.SetPrestigePointsSpentValue(g.PrestigePointsSpentValue() + price);
    g.UpgradesPrestige[static_cast<std::size_t>(KindIndex(kind))] = 1;
    MissionsManager::IncrementMission(MissionType::AncientsCount, 1);
    LevelsChanged();
    return true;
}

// The list is built anew from the record and is empty once each hireable kind is hired.
std::vector<PrestigeUpgradeType> ArchaeologistRules::GenerateOptions() {
    std::vector<PrestigeUpgradeType> candidates;
    for (int k = 0; k < KindCount; ++k) {
        const auto kind = static_cast<PrestigeUpgradeType>(k);
        if (IsHireable(kind) && Level(kind) <= 0) {
            candidates.push_back(kind);
        }
    }
    return StaticUtilities::Shuffle(candidates);
}

bool ArchaeologistRules::RerollWithGems() {
    auto& g = Progress::game();
    if (g.PremiumMoneyValue() < RerollGems) {
        return false;
    }
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() - RerollGems);
    g.PremiumMoneySpent = SaturatingAdd(g.PremiumMoneySpent, static_cast<std::int64_t>(RerollGems));
    return true;
}

// This adds list prices with neither flooring nor discount. Summon costs go by the count of hired
// kinds, not by who was hired first: two hired kinds add entries 0 and 1 in either case. A first
// hired kind at level 3 adds its prices for levels 1, 2 and 3 plus entry 0.
double ArchaeologistRules::ListPriceRefund(const ProgressGame& g) {
    double refund = 0;
    std::size_t hired = 0;
    const std::size_t kinds = std::min<std::size_t>(g.UpgradesPrestige.size(), KindCount);
    for (std::size_t k = 0; k < kinds; ++k) {
        const std::int32_t level = g.UpgradesPrestige[k];
        const auto kind = static_cast<PrestigeUpgradeType>(k);
        // Doubling prices pass the largest double within about a thousand levels, and an infinite sum stays so.
        for (std::int32_t l = 1; l <= level && !std::isinf(refund); ++l) {
            refund += PrestigeUpgradesManager::GetPrice(kind, l);
        }
        if (level > 0) {
            refund += static_cast<double>(
                PrestigeUpgradesManager::SummonCosts()[std::min<std::size_t>(hired, KindCount - 1)]);
            ++hired;
        }
    }
    return refund;
}

bool ArchaeologistRules::Refund(RefundPrice price) {
    auto& g = Progress::game();
    // Too few gems is the one reason for a refusal; the Free price skips this block and always
    // goes through.
    if (price == RefundPrice::Gems) {
        if (g.PremiumMoneyValue() < ResetGems) {
            return false;
        }
        g.SetPremiumMoneyValue(g.PremiumMoneyValue() - ResetGems);
        g.PremiumMoneySpent = SaturatingAdd(g.PremiumMoneySpent, static_cast<std::int64_t>(ResetGems));
    }
    if (g.FirstRefundDone && g.PrestigePointsSpentValue() > 1) {
        g.SetPrestigePointsValue(std::nearbyint(g.PrestigePointsValue() + g.PrestigePointsSpentValue()));
    } else {
        g.SetPrestigePointsValue(std::nearbyint(g.PrestigePointsValue() + ListPriceRefund(g)));
        g.FirstRefundDone = true;
    }
    // Clearing has to come after the sums above, which read the spent total and the levels; done
    // earlier, they would give nothing back.
    g.SetPrestigePointsSpentValue(0);
    std::fill(g.UpgradesPrestige.begin(), g.UpgradesPrestige.end(), 0);
    LevelsChanged();
    return true;
}

void ArchaeologistRules::LevelsChanged() {
    DerivedFactors::Rebuild(DerivedFactors::Input::Archaeologists);
    // Without a running game there are no blocks to set up again, and the factors alone are
    // rebuilt.
    if (Game::HasInstance()) {
        Game::Instance()->ResetupBlocks();
    }
}
