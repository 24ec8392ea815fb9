#pragma once

#include <string>
#include <vector>

#include "prestige/PrestigeUpgradeType.h"

namespace engine {
class SpriteAtlas;
}

// The portraits of the seventeen archaeologist kinds: a bust in the kind's coat and hat, with an emblem of what
// the kind improves in the corner. Drawn by code at the heroes' pixel size, deterministically.
class ArchaeologistArt {
public:
    static constexpr int KindCount = 17;

    static std::string IconName(PrestigeUpgradeType kind);
    static void Generate(engine::SpriteAtlas& atlas);
    // Every name Generate registers, in kind order.
    static std::vector<std::string> Names();
};
