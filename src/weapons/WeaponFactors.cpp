#include "weapons/WeaponFactors.h"

void WeaponFactors::Rebuild() {
    // Until the weapon catalogue and its perks are in the game no weapon can be in hand, so the neutral factors
    // stand; the weapon rules work them out here from CurrentWeaponID.
}
