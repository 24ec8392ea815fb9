/*
 * Checks that FontLibrary, matching families through fontconfig, picks separate faces for Japanese
 * and Korean and for bold, and finds nothing for an unknown family. SDL_ttf is started before each
 * test and shut down after it, when the test's local FontLibrary is already gone.
 */
#include "engine/sdl/FontLibrary.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

namespace engine {
namespace {

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(FontLibraryTest, EachLanguageGetsItsOwnFaceOfTheCollection) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Ok());
    const auto japanese = FontLibrary::Match("Noto Sans CJK JP:weight=regular");
    const auto korean = FontLibrary::Match("Noto Sans CJK KR:weight=regular");
    if (!japanese || !korean) {
        GTEST_SKIP() << "the Noto CJK collection is not installed";
    }
    EXPECT_NE(*japanese, *korean);
    EXPECT_EQ(fonts.FaceOf(FontId::Korean, false), *korean);
    EXPECT_EQ(fonts.FaceOf(FontId::Japanese, false), *japanese);
    EXPECT_NE(fonts.FaceOf(FontId::Korean, true).Path, fonts.FaceOf(FontId::Korean, false).Path);
    for (FontId id : {FontId::Interface, FontId::Japanese, FontId::Korean}) {
        for (bool bold : {false, true}) {
            EXPECT_NE(fonts.Get(36, bold, id), nullptr);
        }
    }
    // Same size and weight, different language: the two must not share one loaded font.
    EXPECT_NE(fonts.Get(36, false, FontId::Korean), fonts.Get(36, false, FontId::Japanese));
}

TEST_F(FontLibraryTest, AFamilyFontconfigDoesNotKnowGivesNothing) {
    EXPECT_FALSE(FontLibrary::Match("No Such Family Anywhere"));
    EXPECT_FALSE(FontLibrary::Match(""));
}

} // namespace
} // namespace engine
