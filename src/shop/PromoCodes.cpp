/*
 * Checks a typed text against the codes and commands in PromoSettings and applies the first that
 * matches to the shared progress. One-time codes must match exactly and are recorded by slot in
 * PromoCodesUsed, so a second try is turned down. Commands with a number are found by their prefix
 * and read by ParseDecimal or ParseWhole. The order of the checks in Submit is part of the
 * behaviour, because a prefix may match in the middle of a longer text. The Outcome returned
 * carries a message, a request to reload the scene, or neither.
 */
#include "shop/PromoCodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "prestige/PrestigeRules.h"
#include "progress/Progress.h"
#include "shop/PromoSettings.h"

namespace {

constexpr int TouristSkin = 4;
// The slots are positions in PromoCodesUsed. Each code needs its own, and changing one would make
// a used code look new or a new one look used.
constexpr std::size_t TouristSlot = 0;
constexpr std::size_t Gems1000Slot = 1;
constexpr std::size_t GemsAndPointsSlot = 2;
constexpr std::size_t Gems5000Slot = 5;
constexpr std::size_t CompensationSlot = 9;
constexpr int CompensatedLevel = 15;
constexpr int LastArchaeologist = 16;

// The sum is made in double, which holds any 32-bit integer exactly, and is then held to the
// 32-bit range: 2147483647 plus 1000 stays 2147483647. Negative amounts are allowed, and the
// result may fall below zero.
std::int32_t SaturatingAdd(std::int32_t a, double b) {
    const double sum = static_cast<double>(a) + b;
    return static_cast<std::int32_t>(std::clamp(sum, double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

// Raises the total of gems earned along with the balance. The developer command for gems changes
// the balance alone.
void AddEarnedGems(ProgressGame& g, int gems) {
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() + gems);
    g.PremiumMoneyEarned = SaturatingAdd(g.PremiumMoneyEarned, gems);
}

bool Used(const ProgressGame& g, std::size_t slot) {
    // A list too short to hold the slot means the code has not been used.
    return slot < g.PromoCodesUsed.size() && g.PromoCodesUsed[slot];
}

void MarkUsed(ProgressGame& g, std::size_t slot) {
    if (g.PromoCodesUsed.size() <= slot) {
        // Marking slot 9 in a list of two makes it ten long, with the new entries in between
        // unused.
        g.PromoCodesUsed.resize(slot + 1, false);
    }
    g.PromoCodesUsed[slot] = true;
}

// A prefixed command matches wherever the prefix stands in the input; its number is the text after the prefix.
std::optional<std::string> AfterPrefix(const std::string& input, const std::string& prefix) {
    // An empty prefix would be found at the start of any input, so it switches the command off
    // instead.
    if (prefix.empty()) {
        return std::nullopt;
    }
    const std::size_t at = input.find(prefix);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return input.substr(at + prefix.size());
}

void Compensate(ProgressGame& g) {
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() + 5000);
    g.SetPrestigePointsValue(g.PrestigePointsValue() + 50000);
    for (int kind = 0; kind <= LastArchaeologist && kind < static_cast<int>(g.UpgradesPrestige.size()); ++kind) {
        // The two idle kinds are never hired, so they are never raised either.
        if (kind == 9 || kind == 10) {
            continue;
        }
        std::int32_t& level = g.UpgradesPrestige[static_cast<std::size_t>(kind)];
        // Raises low levels and never lowers one: 3 becomes 15, while 20 stays 20.
        if (level <= CompensatedLevel - 1) {
            level = CompensatedLevel;
        }
    }
    // Only the last mercenary in the list is improved; with an empty list this step is skipped.
    if (!g.Mercenaries.empty()) {
        ProgressMercenaryData& last = g.Mercenaries.back();
        last.Quality = "Godlike";
        last.Perk = "ExtraLives"; // the first perk
        last.BonusLives = SaturatingAdd(last.BonusLives, 3);
    }
    // Counts as a bought multiplier, so GemRules also moves on to the next price in its table.
    g.DamageMultiplierBought = SaturatingAdd(g.DamageMultiplierBought, 1);
}

} // namespace

std::optional<double> PromoCodes::ParseDecimal(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "1e3" reads as 1000, but "12x" and " 12" are refused.
    // from_chars also accepts "inf" and "nan", which the last test keeps out of the balances.
    if (ec != std::errc() || p != end || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> PromoCodes::ParseWhole(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // "1.5" is refused because reading stops at the point, and so is a number too large for an
    // int. "-5" is accepted, so a command can also take away.
    if (ec != std::errc() || p != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

PromoCodes::Outcome PromoCodes::Submit(const std::string& input) {
    const PromoSettings& codes = PromoSettings::Get();
    ProgressGame& g = Progress::game();
    // A code or word typed exactly; an empty one is switched off.
    auto oneTime = [&](const std::string& code) { return !code.empty() && input == code; };
    // Tests and marks in one step, so a code's reward is given only to the call that found its
    // slot unused.
    auto claim = [&](std::size_t slot) {
        if (Used(g, slot)) {
            return false;
        }
        MarkUsed(g, slot);
        return true;
    };

    if (oneTime(codes.TouristSkin)) {
        if (!claim(TouristSlot)) {
            return {AlreadyUsed};
        }
        // The list may be shorter than the skin's index, so it is grown to five entries before
        // entry 4 is set.
        if (g.CharacterSkins.size() <= TouristSkin) {
            g.CharacterSkins.resize(TouristSkin + 1, false);
        }
        g.CharacterSkins[TouristSkin] = true;
        g.ActiveCharacterSkin = TouristSkin;
        return {"Tourist skin activated"};
    }
    if (oneTime(codes.Gems1000)) {
        if (!claim(Gems1000Slot)) {
            return {AlreadyUsed};
        }
        AddEarnedGems(g, 1000);
        return {"Gift activated (+1000 gems)"};
    }
    if (oneTime(codes.Gems5000)) {
        if (!claim(Gems5000Slot)) {
            return {AlreadyUsed};
        }
        AddEarnedGems(g, 5000);
        return {"Gift activated (+5000 gems)"};
    }
    if (oneTime(codes.GemsAndPoints)) {
        if (!claim(GemsAndPointsSlot)) {
            return {AlreadyUsed};
        }
        AddEarnedGems(g, 5000);
        g.SetPrestigePointsValue(g.PrestigePointsValue() + 1000);
        // An empty outcome: the reward is given without a message, unlike the gem codes above.
        return {};
    }

    // Developer commands, in a fixed order; the first that matches decides, even when its number is bad. A
    // prefixed one matches wherever its prefix stands, and applies its number only when that reads.
    auto numbered = [&](const std::string& prefix, auto parse, auto apply) {
        const std::optional<std::string> number = AfterPrefix(input, prefix);
        if (!number) {
            return false;
        }
        if (auto value = parse(*number)) {
            apply(*value);
        }
        return true;
    };
    // The chain stops at the first prefix found, so at most one command is applied. If one prefix
    // contains another, the earlier in this order wins. A bad number still ends the search, and
    // the outcome is then empty, not Invalid.
    if (numbered(codes.PrestigePointsPrefix, &ParseDecimal,
                 [&](double v) { g.SetPrestigePointsValue(g.PrestigePointsValue() + v); }) ||
        numbered(codes.GemsPrefix, &ParseWhole, [&](int v) { g.SetPremiumMoneyValue(g.PremiumMoneyValue() + v); }) ||
        numbered(codes.GoldPrefix, &ParseDecimal, [&](double v) { g.SetMoneyValue(g.MoneyValue() + v); }) ||
        numbered(codes.WeaponFragmentsPrefix, &ParseWhole,
                 [&](int v) { g.WeaponFragments = SaturatingAdd(g.WeaponFragments, v); }) ||
        numbered(codes.WeaponDuplicatesPrefix, &ParseWhole, [&](int v) {
            for (ProgressWeapon& weapon : g.Weapons) {
                weapon.Duplicates = SaturatingAdd(weapon.Duplicates, v);
            }
        })) {
        return {};
    }
    if (oneTime(codes.AllWeaponsWord)) {
        for (ProgressWeapon& weapon : g.Weapons) {
            weapon.IsBought = true;
        }
        return {};
    }
    if (oneTime(codes.FreeResetWord)) {
        PrestigeRules::FreeReset();
        return {};
    }
    if (numbered(codes.CandiesPrefix, &ParseWhole,
                 [&](int v) { g.EventCurrencyNewYear = SaturatingAdd(g.EventCurrencyNewYear, v); })) {
        return {};
    }
    if (oneTime(codes.ResetProgressWord)) {
        Progress::ResetProgress();
        Outcome outcome;
        // Asks the caller to reload the scene after the reset; the function returns at once and
        // does not touch g again.
        outcome.ReloadScene = true;
        return outcome;
    }

    // Checked after the commands, so this code must not contain any of their prefixes, or the
    // command would take the input first.
    if (oneTime(codes.Compensation)) {
        if (!claim(CompensationSlot)) {
            return {AlreadyUsed};
        }
        Compensate(Progress::game());
        return {"FIX APPLIED (+ check your mercenary)"};
    }
    return {Invalid};
}
