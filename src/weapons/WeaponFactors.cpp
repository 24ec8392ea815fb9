#include "weapons/WeaponFactors.h"

#include "weapons/WeaponsManager.h"

void WeaponFactors::Rebuild() {
    WeaponsManager::RecalculateWeapon();
}
