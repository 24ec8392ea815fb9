#pragma once

#include <string>
#include <vector>

namespace engine {
class SpriteAtlas;
}

// Draws every picture of the game by code into the sprite atlas: the stone and ore looks of the blocks, the
// glowing boss block, ten crack stages, the 42 heroes, the icons of the feature buttons, 9-slice panels, buttons
// and bars, coins, particles, the background rows and the lava. Drawing is deterministic.
class ArtLibrary {
public:
    static constexpr int OrdinaryBlockLooks = 6;
    static constexpr int CrackStages = 10;
    static constexpr int HeroCount = 42;

    // Into the current World's atlas.
    static void Generate();
    static void Generate(engine::SpriteAtlas& atlas);
    // Every name Generate registers.
    static std::vector<std::string> Names();
};
