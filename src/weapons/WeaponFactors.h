#pragma once

#include <cstdint>

#include "engine/core/World.h"

// Perk factors of the equipped weapon, rebuilt from CurrentWeaponID and the collection by Rebuild (through
// DerivedFactors). The defaults are the neutral values of a character without a weapon.
struct WeaponFactors {
    float TapDamage = 1.0f;
    float DPS = 1.0f;
    float ReduceBlockHP = 1.0f;
    std::int32_t AutoTap = 0;
    float SuperCritChance = 0.0f;
    float MorePrestigePoints = 1.0f;
    float SkillsDuration = 1.0f;

    static WeaponFactors& Get() { return engine::World::Current().State<WeaponFactors>(); }

    // Rebuilds the factors from the weapon in hand.
    static void Rebuild();
};
