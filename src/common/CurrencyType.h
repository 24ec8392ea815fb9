#pragma once

// What a price is paid in or a balance counts: gold, gems, prestige points, weapon fragments, and the running
// seasonal event's currency.
enum class CurrencyType { Normal, Premium, Prestige, WeaponFragments, Event };
