#pragma once

namespace engine {
class SceneObject;
}

// The "Game" object of the game scene: the mining loop, the once-a-second store flush and the play timer.
class GameBuilder {
public:
    // Makes (or completes) the root's "Game" object and returns it.
    static engine::SceneObject& Build(engine::SceneObject& root);
};
