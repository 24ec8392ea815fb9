#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SpriteAtlas;
}

// The collectables in the mine's pixel style: the 14 weapons ("weapon_<ID>"), each with a pommel stone in its
// quality's marker colour, the character looks ("skin_character_<n>") and the pickaxe skins
// ("skin_pickaxe_<n>"). Weapons and pickaxes are drawn upright; the scene tilts them into the character's hand.
class ArsenalArt {
public:
    static constexpr int CharacterLooks = 26;
    static constexpr int PickaxeLooks = 11;

    static std::string WeaponSprite(std::string_view id);
    static std::string CharacterSprite(int index);
    static std::string PickaxeSprite(int index);

    // Into the current World's atlas, unless it already holds them.
    static void Ensure();
    static void Generate(engine::SpriteAtlas& atlas);
    static std::vector<std::string> Names();
};
