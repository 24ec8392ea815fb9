/*
 * Sends each rebuild request to the class that owns the factors, either all of them in a fixed
 * order or just the group whose input changed.
 */
#include "mining/DerivedFactors.h"

#include "mining/SkillsManager.h"
#include "mining/SkinFactors.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "weapons/WeaponFactors.h"

void DerivedFactors::Rebuild() {
    PrestigeUpgradesManager::CalculateCoofs();
    WeaponFactors::Rebuild();
    SkinFactors::Rebuild();
    SkillsManager::Recalculate();
}

void DerivedFactors::Rebuild(Input changed) {
    // Exactly one group is rebuilt per call, so a change to two inputs needs two calls.
    switch (changed) {
    case Input::HeroSkills:
        SkillsManager::Recalculate();
        break;
    case Input::Archaeologists:
        PrestigeUpgradesManager::CalculateCoofs();
        break;
    case Input::Weapon:
        WeaponFactors::Rebuild();
        break;
    case Input::Skins:
        SkinFactors::Rebuild();
        break;
    }
}
