#pragma once

#include <functional>
#include <vector>

#include "common/Singletone.h"

class AnimFlyCoins;

// The prepared fly animations of the four resources. A getter returns a free one; when all are in flight it
// makes a copy of the first under the same parent, placed and scaled like it.
class AnimationsFlyResourcesManager : public Singletone<AnimationsFlyResourcesManager> {
public:
    // Makes a fresh animation like the first template of its list, under the given parent.
    using Factory = std::function<AnimFlyCoins&(engine::SceneObject& parent)>;

    std::vector<AnimFlyCoins*> Coins;
    std::vector<AnimFlyCoins*> Gems;
    std::vector<AnimFlyCoins*> Prestige;
    std::vector<AnimFlyCoins*> WeaponFragments;
    Factory CoinsTemplate;
    Factory GemsTemplate;
    Factory PrestigeTemplate;
    Factory WeaponFragmentsTemplate;

    AnimFlyCoins* GetAnimationCoins() { return Get(Coins, CoinsTemplate); }
    AnimFlyCoins* GetAnimationGems() { return Get(Gems, GemsTemplate); }
    AnimFlyCoins* GetAnimationPrestige() { return Get(Prestige, PrestigeTemplate); }
    AnimFlyCoins* GetAnimationWeaponFragments() { return Get(WeaponFragments, WeaponFragmentsTemplate); }

private:
    AnimFlyCoins* Get(const std::vector<AnimFlyCoins*>& list, const Factory& make);
};
