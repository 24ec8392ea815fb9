#pragma once

// The one place that rebuilds the factors derived from the record: the archaeologist coefficients, the weapon
// factors, the skin factors and the hero-skill bonuses. The game scene rebuilds all of them when it starts,
// before any block takes its hit points or any hero figure its damage; every rule that changes an input asks
// for the factors of that input to be rebuilt before it refreshes what reads them.
class DerivedFactors {
public:
    // What changed in the record.
    enum class Input {
        HeroSkills,     // HeroSkillsBought
        Archaeologists, // UpgradesPrestige
        Weapon,         // CurrentWeaponID and the weapon collection
        Skins,          // the skins in use and their forge levels
    };

    // Every factor, in order: archaeologist coefficients, weapon factors, skin factors, skill bonuses.
    static void Rebuild();
    // Only the factors that read `changed`.
    static void Rebuild(Input changed);
};
