#pragma once

#include <string>

namespace engine {
class SpriteAtlas;
}

// The mercenaries' pictures: nine portraits ("merc_avatar_0" … "merc_avatar_8"), each a fighter of its own kind
// of helmet, skin and cloak, and the grave shown for a mercenary who fell on a quest ("merc_grave").
class MercenaryArt {
public:
    static constexpr int AvatarCount = 9;

    static std::string AvatarName(int index);
    static constexpr const char* GraveName = "merc_grave";

    // Into the current World's atlas, unless it is there already.
    static void Ensure();
    static void Generate(engine::SpriteAtlas& atlas);
};
