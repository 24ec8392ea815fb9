#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

// One cell of the quality roulette. A claimed cell is skipped by the light.
class RandomRewardItem : public engine::Component {
public:
    std::int32_t Quality = 0;
    // Where a reward flying out of the cell starts.
    engine::SceneObject* PointAnimFlyStart = nullptr;
    engine::SceneObject* ObjSelected = nullptr;
    engine::SceneObject* ObjClaimed = nullptr;
    bool IsClaimed = false;

    void SetLit(bool lit);
    void SetClaimed(bool claimed);
};
