/*
 * Draws the whole sprite atlas once for the suite and then checks the result by name and by raw
 * pixels. The expected sprites must exist and show something, frames must carry stretch borders,
 * blocks must have no holes, heroes must differ, cracks must grow, and a second drawing must give
 * the same bytes. The tests share one static atlas and only read it, so they do not depend on the
 * order they run in.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "art/ArtLibrary.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

// Pixels holds four bytes for a pixel with alpha last, so the walk starts at index 3 and steps by
// 4. An alpha of 128 counts and 127 does not, which makes a faint pixel count as see-through.
int OpaquePixels(const engine::Sprite& s) {
    int n = 0;
    for (std::size_t i = 3; i < s.Pixels.size(); i += 4) {
        n += s.Pixels[i] > 127 ? 1 : 0;
    }
    return n;
}

class ArtLibraryTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the drawing is not repeated for each test.
    // The atlas has to be static because no fixture object exists at this point.
    static void SetUpTestSuite() { ArtLibrary::Generate(atlas); }
    static engine::SpriteAtlas atlas;
};
engine::SpriteAtlas ArtLibraryTest::atlas;

TEST_F(ArtLibraryTest, EveryNameTheScenesUseIsDrawnAndVisible) {
    std::vector<std::string> wanted = {"block_boss",
                                       "panel",
                                       "button",
                                       "button_green",
                                       "button_disabled",
                                       "bar_back",
                                       "bar_fill",
                                       "icon_gold",
                                       "icon_gem",
                                       "icon_dps",
                                       "icon_tap",
                                       "icon_upgrades",
                                       "icon_skills",
                                       "icon_active",
                                       "icon_boosters",
                                       "icon_settings",
                                       "icon_prestige",
                                       "icon_leaderboard",
                                       "icon_shop",
                                       "icon_achievements",
                                       "icon_weapons",
                                       "icon_mercenaries",
                                       "icon_lock",
                                       "particle",
                                       "coin",
                                       "background_row",
                                       "lava"};
    for (int i = 0; i < 6; ++i) {
        wanted.push_back("block_stone_" + std::to_string(i));
    }
    for (int i = 0; i < 10; ++i) {
        wanted.push_back("crack_" + std::to_string(i));
    }
    // Heroes count from 1, so the names run from hero_1 to hero_42, while stones and cracks count
    // from 0.
    for (int i = 1; i <= 42; ++i) {
        wanted.push_back("hero_" + std::to_string(i));
    }
    for (const std::string& name : wanted) {
        SCOPED_TRACE(name);
        const engine::Sprite* s = atlas.Find(name);
        // A missing sprite must end the test here, because the next check dereferences the
        // pointer.
        ASSERT_NE(s, nullptr);
        EXPECT_GT(OpaquePixels(*s), 0);
    }
    // Catches a sprite that was added to the drawing code but not to the list of names.
    EXPECT_EQ(atlas.Count(), ArtLibrary::Names().size());
}

TEST_F(ArtLibraryTest, FramesAreNineSlicedAndBlocksAreSolid) {
    for (const char* name : {"panel", "button", "button_green", "button_disabled", "bar_back"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(atlas.Find(name)->Border.Any());
    }
    for (const char* name : {"block_stone_0", "block_stone_5", "block_boss"}) {
        const engine::Sprite& s = *atlas.Find(name);
        // A block fills its square: no pixel of it is see-through.
        EXPECT_EQ(OpaquePixels(s), s.Width * s.Height) << name;
    }
}

TEST_F(ArtLibraryTest, HeroesAreAllDifferentAndCracksOnlyGrow) {
    std::set<std::string> heroes;
    for (int i = 1; i <= 42; ++i) {
        const auto& pixels = atlas.Find("hero_" + std::to_string(i))->Pixels;
        // The raw bytes are the key of the set, so equal drawings collapse into one entry: a
        // single repeated hero would leave 41.
        heroes.emplace(pixels.begin(), pixels.end());
    }
    EXPECT_EQ(heroes.size(), 42u);
    int previous = 0;
    for (int i = 0; i < 10; ++i) {
        const int n = OpaquePixels(*atlas.Find("crack_" + std::to_string(i)));
        // The comparison is strict and starts from 0, so stage 0 must already show a pixel and two
        // stages with equal counts fail.
        EXPECT_GT(n, previous) << "stage " << i;
        previous = n;
    }
}

TEST_F(ArtLibraryTest, DrawingIsRepeatable) {
    engine::SpriteAtlas again;
    ArtLibrary::Generate(again);
    for (const std::string& name : ArtLibrary::Names()) {
        EXPECT_EQ(again.Find(name)->Pixels, atlas.Find(name)->Pixels) << name;
    }
}

} // namespace
