#pragma once

#include <cstdint>

// What one cell of the daily bonus pays. Duplicate rewards name a run of the weapon list by position (in the
// fixed weapon order); AllWeapons covers the whole list, owned or not.
struct DailyBonusReward {
    enum class Kind { Gems, WeaponFragments, AllWeapons, Weapons };

    Kind Type = Kind::Gems;
    std::int32_t Amount = 0;
    int FirstWeapon = 0;
    int WeaponCount = 0;
};
