/*
 * Draws the weapon and pickaxe pictures into an atlas and checks that each listed name has a
 * visible picture unlike the others and that each weapon finds its own.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "art/ArsenalArt.h"
#include "engine/ui/SpriteAtlas.h"
#include "weapons/WeaponsManager.h"

namespace {

TEST(ArsenalArtTest, EveryWeaponLookAndPickaxeIsDrawnVisibleAndDistinct) {
    engine::SpriteAtlas atlas;
    ArsenalArt::Generate(atlas);
    std::set<std::string> pictures;
    for (const std::string& name : ArsenalArt::Names()) {
        SCOPED_TRACE(name);
        const engine::Sprite* s = atlas.Find(name);
        ASSERT_NE(s, nullptr);
        int opaque = 0;
        // Reads the fourth byte of each four-byte pixel, its opacity.
        for (std::size_t i = 3; i < s->Pixels.size(); i += 4) {
            opaque += s->Pixels[i] > 127 ? 1 : 0;
        }
        EXPECT_GT(opaque, s->Width * s->Height / 20);
        // Identical pictures collapse into one set entry, so the count below would fall short.
        pictures.emplace(s->Pixels.begin(), s->Pixels.end());
    }
    EXPECT_EQ(pictures.size(), ArsenalArt::Names().size());
    EXPECT_EQ(atlas.Count(), ArsenalArt::Names().size());
    for (const auto& weapon : WeaponsManager::Weapons()) {
        EXPECT_NE(atlas.Find(ArsenalArt::WeaponSprite(weapon.ID)), nullptr) << weapon.ID;
    }
    EXPECT_EQ(ArsenalArt::Names().size(), 14u + 26u + 11u + 1u);
}

} // namespace
