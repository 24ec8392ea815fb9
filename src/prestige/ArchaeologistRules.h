#pragma once

#include <cstdint>
#include <vector>

#include "mining/MultType.h"
#include "prestige/PrestigeUpgradeType.h"
#include "prestige/PrestigeUpgradesManager.h"

struct ProgressGame;

// What prestige points buy: hiring archaeologists, levelling them up, the offers of the hiring panel and their
// rerolls, and the gem-bought reset that gives the points back. Every change of a level rebuilds the derived
// factors and the blocks' hit points at once, so the next tap already feels it.
class ArchaeologistRules {
public:
    static constexpr int KindCount = PrestigeUpgradesManager::KindCount;
    // Every kind but the two idle ones can be hired.
    static constexpr int HireableCount = 15;
    static constexpr int OfferSlots = 3;
    // Rerolls are offered only while fewer archaeologists than this are hired.
    static constexpr int RerollHiredLimit = 12;
    static constexpr int MaxPurchaseLevels = 2000;
    static constexpr double RerollGems = 15;
    static constexpr double ResetGems = 150;
    // The kind's stored level; 0 for a kind the record does not hold.
    static std::int32_t Level(PrestigeUpgradeType kind);
    // Kinds 0 to 16 whose level is above 0.
    static int HiredCount();
    static bool IsHireable(PrestigeUpgradeType kind);
    static bool IsAtMaxLevel(PrestigeUpgradeType kind, std::int32_t level);

    // What n levels from `level` cost: the floored list prices of levels level+1 … level+n, discounted.
    static double LevelsCost(PrestigeUpgradeType kind, std::int32_t level, std::int32_t n);

    // One press of a row in a buy mode: how many levels it buys and what they cost. Max finds the most levels the
    // banked points pay for, up to MaxPurchaseLevels; a kind with a maximum never goes past it. Cost is that of
    // one level when Count is 0, so the row can still show what the next level would take.
    struct Purchase {
        std::int32_t Count = 0;
        double Cost = 0;
    };
    static Purchase GetPurchase(PrestigeUpgradeType kind, MultType mode);
    static Purchase GetPurchase(PrestigeUpgradeType kind, std::int32_t level, MultType mode, double banked);
    // Buys the press's levels of a hired kind when the banked points pay for them.
    static bool BuyLevels(PrestigeUpgradeType kind, MultType mode);

    // The price of the next hire: the summon cost discounted, in single precision.
    static float HirePrice();
    // Hires an unhired, hireable kind at level 1 when the banked points pay the hire price.
    static bool Hire(PrestigeUpgradeType kind);

    // Every unhired, hireable kind in a uniformly shuffled order; the panel offers the first OfferSlots.
    static std::vector<PrestigeUpgradeType> GenerateOptions();
    // Pays the reroll's gems; the caller then draws new offers.
    static bool RerollWithGems();

    // The reset gives the points back and clears every level. The first reset of a save, or one after at most one
    // point was spent, refunds the list prices and summon costs of what is hired; a later one refunds the running
    // total of points spent. Either sum is rounded half to even together with the banked points.
    enum class RefundPrice { Gems, Free };
    static bool Refund(RefundPrice price = RefundPrice::Gems);
    // What the first kind of reset gives back for the record's levels.
    static double ListPriceRefund(const ProgressGame& g);

    // Rebuilds every derived factor and the blocks' hit points after a level changed.
    static void LevelsChanged();
};
