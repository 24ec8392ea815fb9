#pragma once

#include <string>

#include "engine/core/World.h"

// The promo codes of this build, from the settings file; no code value lives in the source. An empty code is
// switched off. The one-time gift codes are handed to players; the developer commands are for testing builds
// and are empty in the shipped settings.
struct PromoSettings {
    // One-time codes by the record's PromoCodesUsed slot.
    std::string TouristSkin;   // slot 0: the "Tourist" character skin
    std::string Gems1000;      // slot 1
    std::string Gems5000;      // slot 5
    std::string GemsAndPoints; // slot 2: gems and prestige points
    std::string Compensation;  // slot 9
    // Developer commands: a prefix followed by a number, or an exact word.
    std::string PrestigePointsPrefix;
    std::string GemsPrefix;
    std::string GoldPrefix;
    std::string WeaponFragmentsPrefix;
    std::string WeaponDuplicatesPrefix;
    std::string AllWeaponsWord;
    std::string FreeResetWord;
    std::string CandiesPrefix;
    std::string ResetProgressWord;

    static PromoSettings& Get() { return engine::World::Current().State<PromoSettings>(); }
};
