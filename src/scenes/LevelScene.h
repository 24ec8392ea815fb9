#pragma once

namespace engine {
class SceneObject;
class World;
} // namespace engine

// The game scene "Level": the interface root "Canvas" (the mining area, the main screen, the panels and the
// bottom bar) and the "Game" object with the mining loop. Everything is built hidden under the canvas and
// wired, then shown at once, so every component wakes with its references in place.
class LevelScene {
public:
    static constexpr const char* Name = "Level";

    static void Build(engine::SceneObject& root);
    // Registers "Init" and "Level" with the World's scene manager.
    static void RegisterScenes(engine::World& world);
};
