#pragma once

#include <string>
#include <vector>

#include "prestige/PrestigeUpgradeType.h"

namespace engine {
class SpriteAtlas;
}

// The portraits of the seventeen archaeologist kinds: a bust in the kind's coat and hat, with an emblem of what
// the kind improves in the corner; and the icon of the fragments that pay for them. Drawn by code, deterministically.
class ArchaeologistArt {
public:
    static constexpr int KindCount = 17;
    // The prestige points themselves, wherever a panel shows or asks for them.
    static constexpr const char* FragmentIcon = "icon_fragment";

    static std::string IconName(PrestigeUpgradeType kind);
    static void Generate(engine::SpriteAtlas& atlas);
    // Every name Generate registers: the portraits in kind order, then the fragment.
    static std::vector<std::string> Names();
};
