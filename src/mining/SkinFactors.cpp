#include "mining/SkinFactors.h"

void SkinFactors::Rebuild() {
    // Until the skin tables are in the game the starting skins are the ones in use, so their factors stand; the
    // skin rules work them out here from ActiveCharacterSkin, ActivePickaxeSkin and the forge levels.
}
