#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

// Two elements that share one place on a tablet-shaped screen, whose canvas is too short for both: while this
// element is shown there, the other is hidden. Elsewhere both show.
class TabletCover : public engine::Component {
public:
    engine::SceneObject* Covered = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};
