/*
 * Computes both gold amounts through one formula that differs only in its seconds, and pays gold
 * and gems out by separate routes.
 */
#include "rewards/GiftRules.h"

#include <algorithm>
#include <limits>

#include "mining/Game.h"
#include "mining/GameSettings.h"
#include "progress/Progress.h"

double GiftRules::SmallGold() { return GameSettings::GetOfflineEarnings(SmallGoldSeconds, Game::Instance()->Inputs(true)); }

double GiftRules::LargeGold() { return GameSettings::GetOfflineEarnings(LargeGoldSeconds, Game::Instance()->Inputs(true)); }

void GiftRules::GrantGold(double gold) { Game::Instance()->AddMoney(gold); }

void GiftRules::GrantGems(std::int32_t gems) {
    auto& g = Progress::game();
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() + gems);
    // The sum is taken in 64 bits and then clamped: 2147483640 earned plus 25 is stored as
    // 2147483647 instead of wrapping.
    const std::int64_t earned = std::int64_t{g.PremiumMoneyEarned} + gems;
    g.PremiumMoneyEarned = static_cast<std::int32_t>(std::min<std::int64_t>(earned, std::numeric_limits<std::int32_t>::max()));
}
