/*
 * Looks for an entry whose object is switched off and, failing that, has the factory make one
 * more. Get returns the copy switched off and does not add it to the list itself, which it holds
 * as const.
 */
#include "hud/AnimationsFlyResourcesManager.h"

#include <cassert>

#include "engine/core/SceneObject.h"
#include "hud/AnimFlyCoins.h"

AnimFlyCoins* AnimationsFlyResourcesManager::Get(const std::vector<AnimFlyCoins*>& list, const Factory& make) {
    // An empty list is a fault of the scene that built this manager.
    assert(!list.empty() && list.front());
    // With NDEBUG the assert above is compiled out; this test then turns an empty list or a null
    // first entry into a null result.
    if (list.empty() || !list.front()) {
        return nullptr;
    }
    for (AnimFlyCoins* anim : list) {
        if (anim && !anim->Object().ActiveSelf()) {
            return anim;
        }
    }
    if (!make) {
        return nullptr;
    }
    engine::SceneObject& first = list.front()->Object();
    engine::SceneObject* parent = first.Parent();
    AnimFlyCoins& copy = make(parent ? *parent : first);
    copy.Object().GetTransform() = first.GetTransform();
    copy.Object().SetActive(false);
    return &copy;
}
