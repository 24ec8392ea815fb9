#pragma once

#include <array>
#include <cstdint>
#include <optional>

// What gems buy on the gem-use panel: automatic-tap packs and damage multipliers from their price tables, time
// lapses that pay hours of idle gold at once and move the mercenaries' clocks, and the quick evacuation that
// pays prestige points without a reset. A purchase the balance does not cover does nothing; a balance exactly
// equal to the price buys.
//
// Past the end of a price table nothing more is sold: the tables are the whole of what the game offers, and
// extra automatic taps would not even land (the mining loop taps at most once a frame).
class GemRules {
public:
    static constexpr std::array<std::int32_t, 32> PricesAutoTap = {
        1000,  2000,  4000,  6000,  8000,  10000, 15000, 20000, 25000, 30000, 30000, 30000, 30000, 30000, 30000, 30000,
        30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000};
    static constexpr std::array<std::int32_t, 39> PricesDamageMultiplier = {
        500,   1000,  2000,  4000,  6000,  8000,  9000,  10000, 12500, 15000, 20000, 25000, 30000,
        30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000,
        30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000};
    static constexpr int TimeLapseCount = 5;
    static constexpr std::array<std::int32_t, TimeLapseCount> TimeLapsePrices = {50, 100, 200, 300, 600};
    static constexpr std::array<float, TimeLapseCount> TimeLapseSeconds = {14400.0f, 36000.0f, 86400.0f, 172800.0f,
                                                                           604800.0f};
    static constexpr std::int32_t QuickEvacuationPrice = 500;
    static constexpr int AutoTapsPerPack = 5;

    // The next price, or nothing once the table is used up.
    static std::optional<std::int32_t> AutoTapPrice();
    static std::optional<std::int32_t> DamageMultiplierPrice();
    static bool CanPay(std::optional<std::int32_t> price);

    static bool BuyAutoTap();
    static bool BuyDamageMultiplier();
    // Time lapse 1 to 5.
    static bool BuyTimeLapse(int index);
    static bool BuyQuickEvacuation();

    // The gold a time lapse pays now.
    static double TimeLapseGold(int index);
    // The prestige points the quick evacuation pays now.
    static double QuickEvacuationPoints();
    // 1 when none is bought, else 2 x the count.
    static double DamageMultiplier();

private:
    static bool Charge(std::int32_t price);
};
