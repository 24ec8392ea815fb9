#pragma once

namespace engine {
class SceneObject;
}

// The start-up scene "Init": a dark screen with the game's name while the InitController waits.
class InitScene {
public:
    static constexpr const char* Name = "Init";
    static void Build(engine::SceneObject& root);
};
