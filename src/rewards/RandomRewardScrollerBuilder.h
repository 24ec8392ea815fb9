#pragma once

#include <string>

namespace engine {
class SceneObject;
}
class RandomRewardScroller;

// A quality roulette laid out as one row of cells, one per quality from the lowest, for any dialog that draws
// a quality (the hire dialog of the mercenaries). The caller sets the lock frame and the reveal and end actions.
class RandomRewardScrollerBuilder {
public:
    static RandomRewardScroller& Build(engine::SceneObject& parent, const std::string& name, int cells, float x,
                                       float y, float width);
};
