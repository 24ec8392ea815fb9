/*
 * Prices and carries out the purchases made with gems, working directly on the shared progress.
 * Each Buy method first settles its price, then lets Charge take the gems, and only after that
 * hands over the goods, so a refused payment changes nothing. The price of the automatic taps and
 * of the damage multiplier follows from how many were bought before; time lapses and the quick
 * evacuation have fixed prices.
 */
#include "shop/GemRules.h"

#include <limits>

#include "mining/Game.h"
#include "mining/GameSettings.h"
#include "mercenaries/QuestsManager.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"

namespace {

// The count already bought is the index of the next price: in a table of 32, a count of 0 gives
// the first entry, 31 the last and 32 nothing. A negative count is read as 0.
template <std::size_t N>
std::optional<std::int32_t> PriceAt(const std::array<std::int32_t, N>& table, std::int32_t bought) {
    if (bought < 0) {
        bought = 0;
    }
    if (static_cast<std::size_t>(bought) >= N) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(bought)];
}

bool ValidTimeLapse(int index) {
    return index >= 1 && index <= GemRules::TimeLapseCount;
}

} // namespace

std::optional<std::int32_t> GemRules::AutoTapPrice() {
    return PriceAt(PricesAutoTap, Progress::game().AutoTapsBought);
}

std::optional<std::int32_t> GemRules::DamageMultiplierPrice() {
    return PriceAt(PricesDamageMultiplier, Progress::game().DamageMultiplierBought);
}

bool GemRules::CanPay(std::optional<std::int32_t> price) {
    return price && Progress::game().PremiumMoneyValue() >= *price;
}

bool GemRules::Charge(std::int32_t price) {
    auto& g = Progress::game();
    if (!(g.PremiumMoneyValue() >= price)) {
        return false;
    }
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() - price);
    // The running total is left as it is when adding would overflow it; the payment itself still
    // goes through.
    if (g.PremiumMoneySpent <= std::numeric_limits<std::int32_t>::max() - price) {
        g.PremiumMoneySpent += price;
    }
    return true;
}

bool GemRules::BuyAutoTap() {
    const auto price = AutoTapPrice();
    if (!price || !Charge(*price)) {
        return false;
    }
    // Raised only after the payment, as this count also picks the price.
    Progress::game().AutoTapsBought += 1;
    return true;
}

bool GemRules::BuyDamageMultiplier() {
    const auto price = DamageMultiplierPrice();
    if (!price || !Charge(*price)) {
        return false;
    }
    Progress::game().DamageMultiplierBought += 1;
    return true;
}

double GemRules::DamageMultiplier() {
    const std::int32_t bought = Progress::game().DamageMultiplierBought;
    // Packs add up and do not compound: 1, 2 and 3 bought give 2, 4 and 6.
    return bought > 0 ? 2.0 * bought : 1.0;
}

double GemRules::TimeLapseGold(int index) {
    if (!ValidTimeLapse(index)) {
        return 0.0;
    }
    Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
    if (!game) {
        return 0.0;
    }
    // Lapses are numbered from 1 and the arrays from 0, so lapse 1 reads entry 0, which is 14400
    // seconds.
    return GameSettings::GetOfflineEarnings(TimeLapseSeconds[static_cast<std::size_t>(index - 1)],
                                            game->Inputs(true));
}

bool GemRules::BuyTimeLapse(int index) {
    if (!ValidTimeLapse(index)) {
        return false;
    }
    const double gold = TimeLapseGold(index);
    if (!Charge(TimeLapsePrices[static_cast<std::size_t>(index - 1)])) {
        return false;
    }
    // Straight into the balance: a time lapse is no gold the mining loop earned.
    auto& g = Progress::game();
    g.SetMoneyValue(g.MoneyValue() + gold);
    // The mercenaries' clocks take hours: 14400 seconds are passed on as 4.
    QuestsManager::MercenaryTimelapse(TimeLapseSeconds[static_cast<std::size_t>(index - 1)] / 3600.0);
    return true;
}

double GemRules::QuickEvacuationPoints() {
    return GameSettings::GetQuickEvacuation(Progress::game().TopScoreValue(),
                                            PrestigeCoefficients::Get().BonusPrestigePoints)
        .Payment;
}

bool GemRules::BuyQuickEvacuation() {
    const double points = QuickEvacuationPoints();
    if (!Charge(QuickEvacuationPrice)) {
        return false;
    }
    auto& g = Progress::game();
    g.SetPrestigePointsValue(g.PrestigePointsValue() + points);
    return true;
}
