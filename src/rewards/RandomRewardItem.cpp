/*
 * Switches a roulette cell's lit and claimed looks; the claimed flag is kept even without an
 * overlay object.
 */
#include "rewards/RandomRewardItem.h"

#include "engine/core/SceneObject.h"

void RandomRewardItem::SetLit(bool lit) {
    if (ObjSelected) {
        ObjSelected->SetActive(lit);
    }
}

void RandomRewardItem::SetClaimed(bool claimed) {
    IsClaimed = claimed;
    if (ObjClaimed) {
        ObjClaimed->SetActive(claimed);
    }
}
