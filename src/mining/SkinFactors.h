#pragma once

#include <cstdint>

#include "engine/core/World.h"

// Bonuses of the character and pickaxe skins in use, read by the mining loop; Rebuild (through DerivedFactors)
// works them out from ActiveCharacterSkin, ActivePickaxeSkin and PickaxSkinsUpgradeLevels. The defaults are those of
// the starting skins: the iron pickaxe at forge level 0 and a character skin, neither of which clicks on its own.
struct SkinFactors {
    float DPS_MULTIPLIER_PICKAXE_SKIN = 1.0f;
    std::int32_t AUTOCLICKER_COUNT_CHARACTER_SKIN = 0;
    std::int32_t AUTOCLICKER_COUNT_PICKAXE_SKIN = 0;

    static SkinFactors& Get() { return engine::World::Current().State<SkinFactors>(); }

    // Rebuilds the factors from the skins in use.
    static void Rebuild();
};
