#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

// A label of the banked prestige points, wherever it is placed; rewritten every frame in the number notation.
class TextPrestigePoint : public engine::Component {
public:
    // The text on the same object when left unset.
    engine::Text* Text = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
};
