#pragma once

// The perk kinds a weapon can carry; each becomes one factor of WeaponFactors while the weapon is equipped.
enum class WeaponAffix {
    TapDamage = 0,
    DPS = 1,
    ReduceBlockHP = 2,
    AutoTap = 3,
    SuperCritChance = 4,
    MorePrestigePoints = 5,
    SkillsDuration = 6
};
