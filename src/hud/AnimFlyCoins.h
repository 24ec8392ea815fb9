#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/Vector2.h"

namespace engine {
class SceneObject;
}

// Icons that burst out of a start point and then fly, one after another, to an end point such as a currency
// counter. The animation object covers the canvas with its top-left corner as anchor and pivot, so its icons are
// placed at canvas points; it is shown while it runs and hides itself at the end.
class AnimFlyCoins : public engine::Component {
public:
    std::vector<engine::SceneObject*> Coins;
    engine::SceneObject* StartAnchor = nullptr;
    engine::SceneObject* EndAnchor = nullptr;
    float TimeFirstStep = 0.2f;
    float DelayFirstStep = 0.05f;
    float TimeSecondStep = 0.5f;
    float DelaySecondStep = 0.15f;
    float AnimRadius = 50.0f;
    engine::Vector2 SizeStart{64.0f, 64.0f};
    engine::Vector2 SizeEnd{48.0f, 48.0f};

    void Setup(engine::SceneObject* startAnchor, engine::SceneObject* endAnchor);
    void StartAnim();
    bool IsRunning() const { return running; }

    void OnDisable() override { running = false; }

private:
    engine::Task Run();
    engine::Vector2 AnchorPoint(const engine::SceneObject* anchor) const;
    void Place(engine::SceneObject& icon, engine::Vector2 point);

    bool running = false;
};
