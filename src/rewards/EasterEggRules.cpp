/*
 * Maps a roll to a prize and applies that prize to the shared progress record, with gold scaled by
 * the current level.
 */
#include "rewards/EasterEggRules.h"

#include <algorithm>
#include <limits>

#include "mining/GameSettings.h"
#include "progress/Progress.h"

EasterEggRules::Prize EasterEggRules::PrizeOf(int roll) {
    if (roll < 50) {
        return Prize::Gold;
    }
    return roll < 80 ? Prize::Egg : Prize::Gem;
}

double EasterEggRules::GoldPrize(std::int32_t level) {
    // Integer division groups levels by five: level 25 gives bracket 5 and level 26 gives bracket
    // 6.
    const int bracket = (level - 1) / 5 + 1;
    const double gold = GameSettings::GetMonsterGold(bracket);
    return level % 25 == 0 ? gold : 10.0 * gold;
}

double EasterEggRules::Grant(Prize prize) {
    auto& g = Progress::game();
    switch (prize) {
    case Prize::Gold: {
        const double gold = GoldPrize(g.LevelValue());
        g.SetMoneyValue(g.MoneyValue() + gold);
        return gold;
    }
    case Prize::Egg:
        g.ChangeEventCurrency(TimedEventType::Easter, 1);
        return 0.0;
    case Prize::Gem:
        g.SetPremiumMoneyValue(g.PremiumMoneyValue() + 1);
        // The counter stops at the 32-bit maximum, because one more increment would be signed
        // overflow.
        if (g.PremiumMoneyEarned < std::numeric_limits<std::int32_t>::max()) {
            ++g.PremiumMoneyEarned;
        }
        return 0.0;
    }
    return 0.0;
}
