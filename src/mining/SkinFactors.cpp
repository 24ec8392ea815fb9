#include "mining/SkinFactors.h"

#include "weapons/SkinsManager.h"

void SkinFactors::Rebuild() {
    SkinsManager::RecalculateSkins();
}
