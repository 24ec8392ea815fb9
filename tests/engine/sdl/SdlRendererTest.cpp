#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/sdl/DirtyRegion.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/TestPlacement.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A small deterministic picture: `alpha` picks each pixel's alpha from its position.
std::vector<std::uint8_t> Pattern(int w, int h, int seed, std::uint8_t (*alpha)(int, int, int, int)) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>((x * 37 + y * 11 + seed * 53) % 256);
            p[1] = static_cast<std::uint8_t>((x * 13 + y * 29 + seed * 17) % 256);
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 41 + seed * 91) % 256);
            p[3] = alpha(x, y, w, h);
        }
    }
    return px;
}

std::uint8_t Solid(int, int, int, int) {
    return 255;
}
// Transparent corners, as a framed panel has.
std::uint8_t Rounded(int x, int y, int w, int h) {
    const bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
    return corner ? 0 : 255;
}
std::uint8_t Soft(int x, int y, int w, int h) {
    const float dx = (x + 0.5f) / w - 0.5f;
    const float dy = (y + 0.5f) / h - 0.5f;
    return static_cast<std::uint8_t>(std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy)) * 255.0f);
}

using sdl_test::Place;

Image& AddImage(SceneObject& parent, const std::string& name, Rect r, const std::string& sprite, Color color) {
    auto& image = Place(parent, name, r).AddComponent<Image>();
    image.SpriteName = sprite;
    image.Color = color;
    return image;
}

// The pixels of a renderer's current target.
std::vector<Uint32> Pixels(SDL_Renderer* renderer, int w, int h) {
    std::vector<Uint32> px(static_cast<std::size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4), 0) << SDL_GetError();
    return px;
}

int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > 3) {
                ++n;
                break;
            }
        }
    }
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// The window's renderer with its kept frame, beside a reference that draws every frame whole into a surface of the
// same size and format: after each frame both must show the same picture.
class SdlRendererTest : public ::testing::Test {
protected:
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        world.Scenes().RegisterScene("Test", [this](SceneObject& root) { Build(root); });
        world.Scenes().LoadSceneNow("Test");
        SdlAppOptions options;
        options.SoftwareRenderer = true;
        options.LimitFrameRate = false;
        options.Audio = false;
        app = std::make_unique<SdlApp>(world, options);
        ASSERT_TRUE(app->Ok()) << app->Error();
        window = SDL_GetRenderer(app->Window());
        const Uint32 format = SDL_GetWindowPixelFormat(app->Window());
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, format));
        ASSERT_TRUE(surface);
        referenceSdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(referenceSdl);
        reference = std::make_unique<SdlRenderer>(referenceSdl.get(), 512, false);
        // Without a window to keep the frame in (as on an accelerated renderer), it is kept in a texture.
        keptSurface.reset(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, format));
        ASSERT_TRUE(keptSurface);
        keptSdl.reset(SDL_CreateSoftwareRenderer(keptSurface.get()));
        ASSERT_TRUE(keptSdl);
        kept = std::make_unique<SdlRenderer>(keptSdl.get(), 512, true);
    }
    void TearDown() override {
        kept.reset();
        keptSdl.reset();
        reference.reset();
        referenceSdl.reset();
        app.reset();
    }

    void Build(SceneObject& root) {
        auto& atlas = world.State<SpriteAtlas>();
        atlas.Set("rock", 64, 16, Pattern(64, 16, 1, Solid));
        atlas.Set("lava", 32, 8, Pattern(32, 8, 2, Solid));
        atlas.Set("panel", 12, 12, Pattern(12, 12, 3, Rounded), SliceBorder{4, 4, 4, 4});
        atlas.Set("dot", 8, 8, Pattern(8, 8, 4, Soft));
        atlas.Set("hero", 16, 16, Pattern(16, 16, 5, Soft));
        auto& canvas = root.CreateChild("Canvas");
        canvas.GetTransform().AnchorMin = {0, 0};
        canvas.GetTransform().AnchorMax = {1, 1};
        canvas.GetTransform().SizeDelta = {0, 0};
        canvas.AddComponent<Image>().Color = Color::FromColor32({20, 16, 14, 255});

        // A tall wall behind the rows, showing only left of them, then rows of rock over most of the width.
        lava = &Place(canvas, "Lava", {0, -2000, 140, 6000});
        lava->AddComponent<Image>().SpriteName = "lava";
        for (int i = 0; i < 16; ++i) {
            rows.push_back(&Place(canvas, "Row" + std::to_string(i), {50, 0, 1030, 150}));
            auto& image = rows.back()->AddComponent<Image>();
            image.SpriteName = "rock";
            image.Color = {0.42f, 0.36f, 0.31f, 1.0f};
            AddImage(*rows.back(), "Stone", {100.0f + 60.0f * i, 40, 56, 56}, "dot", {0.4f, 0.4f, 0.4f, 1.0f});
            // Half a window pixel off the stone, so that it rounds to a whole pixel apart from the row now and then.
            AddImage(*rows.back(), "Pebble", {700.0f - 30.0f * i, 85, 40, 40}, "dot", {0.6f, 0.5f, 0.3f, 1.0f});
        }
        hero = &Place(canvas, "Hero", {470, 700, 140, 140});
        hero->AddComponent<Image>().SpriteName = "hero";
        // Turned and staying so, over the rows; and one tinted, half transparent.
        auto& still = Place(canvas, "StillHero", {150.3f, 1200.7f, 160, 120});
        still.GetTransform().Rotation = 30.0f;
        still.AddComponent<Image>().SpriteName = "hero";
        auto& faded = Place(canvas, "FadedHero", {300, 1250, 120, 120});
        faded.GetTransform().Rotation = -12.5f;
        auto& fadedImage = faded.AddComponent<Image>();
        fadedImage.SpriteName = "hero";
        fadedImage.Color = {0.8f, 0.5f, 1.0f, 0.6f};
        radial = &AddImage(canvas, "Radial", {800, 700, 120, 120}, "", {0.9f, 0.8f, 0.2f, 0.8f});
        radial->Type = ImageType::Filled;
        radial->Method = FillMethod::Radial360;
        for (int i = 0; i < 6; ++i) {
            dots.push_back(
                &AddImage(canvas, "Dot" + std::to_string(i), {0, 0, 24, 24}, "dot", {1, 0.6f, 0.2f, 0.9f}).Object());
        }
        // The top bar: a framed panel over the rows, with a counter that changes.
        auto& bar = AddImage(canvas, "Bar", {0, 0, 1080, 170}, "panel", {1, 1, 1, 1});
        bar.Type = ImageType::Sliced;
        auto& text = Place(bar.Object(), "Counter", {40, 30, 1000, 100}).AddComponent<Text>();
        text.SetFontSize(56);
        counter = &text;
        AddImage(canvas, "Half", {600, 1500, 400, 200}, "", {0.2f, 0.4f, 0.9f, 0.5f});
        // Held still over the scrolling rows, its lower edge on a tile's: where the moved pixels bring it, past that
        // edge, is drawn again too.
        AddImage(canvas, "Veil", {100, 1464, 200, 200}, "", {0.9f, 0.9f, 0.2f, 0.5f});
    }

    // The scene at step `k`: the rock scrolls by fractions of a pixel while `scrolling`, the rest moves always.
    void Pose(int k, bool scrolling) {
        if (scrolling) {
            scroll += 13.7f;
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i]->GetTransform().AnchoredPosition.Y = std::fmod(scroll + 150.0f * i, 2400.0f) - 200.0f;
        }
        lava->GetTransform().AnchoredPosition.Y = -2000.0f + std::fmod(scroll * 0.5f, 1000.0f);
        hero->GetTransform().Rotation = 7.0f * k;
        radial->FillAmount = 0.05f * static_cast<float>(k % 20);
        for (std::size_t i = 0; i < dots.size(); ++i) {
            dots[i]->SetActive(static_cast<int>(i) < k % 5);
            dots[i]->GetTransform().AnchoredPosition = {300.0f + 37.0f * i + 11.0f * k, 400.0f + 23.0f * (k % 7)};
        }
        counter->SetText("Gold " + std::to_string(1000 + 37 * k));
    }

    // Draws the frame each way and counts the pixels where the kept frames differ from the reference.
    int DrawBothAndCompare(bool& drawn) {
        DrawListBuilder::Build(world, list);
        const auto& atlas = world.State<SpriteAtlas>();
        const auto& screen = world.State<ScreenInfo>();
        drawn = app->Renderer().Render(list, atlas, screen, true);
        kept->Render(list, atlas, screen);
        reference->Render(list, atlas, screen);
        SDL_RenderFlush(referenceSdl.get());
        SDL_RenderFlush(keptSdl.get());
        const std::vector<Uint32> expected = Pixels(referenceSdl.get(), Width, Height);
        return Differing(Pixels(window, Width, Height), expected) +
               Differing(Pixels(keptSdl.get(), Width, Height), expected);
    }

    World world;
    WorldScope scope{world};
    std::unique_ptr<SdlApp> app;
    SDL_Renderer* window = nullptr;
    SdlSurfacePtr surface;
    SdlRendererPtr referenceSdl;
    std::unique_ptr<SdlRenderer> reference;
    SdlSurfacePtr keptSurface;
    SdlRendererPtr keptSdl;
    std::unique_ptr<SdlRenderer> kept;
    DrawList list;
    std::vector<SceneObject*> rows;
    std::vector<SceneObject*> dots;
    SceneObject* lava = nullptr;
    SceneObject* hero = nullptr;
    Image* radial = nullptr;
    Text* counter = nullptr;
    float scroll = 0.0f;
};

TEST_F(SdlRendererTest, TheKeptFrameShowsWhatDrawingEveryFrameWholeShows) {
    bool drawn = false;
    std::int64_t stillRedrawn = 0;
    std::size_t layered = 0;
    int scrolledInWindow = 0;
    int scrolledInTexture = 0;
    for (int k = 0; k < 48; ++k) {
        // Scrolling, then still rock with small things moving over it, then scrolling again.
        Pose(k, k < 16 || k >= 36);
        ASSERT_EQ(DrawBothAndCompare(drawn), 0) << "frame " << k;
        EXPECT_TRUE(drawn);
        scrolledInWindow += app->Renderer().ScrolledPixels() > 0;
        scrolledInTexture += kept->ScrolledPixels() > 0;
        if (k >= 20 && k < 36) {
            EXPECT_EQ(app->Renderer().ScrolledPixels(), 0) << "frame " << k;
        }
        if (k >= 20 && k < 36) {
            stillRedrawn = std::max(stillRedrawn, app->Renderer().RedrawnPixels());
            layered = std::max(layered, app->Renderer().BackdropCommands());
        }
    }
    // The kept pixels of the scrolling rows were moved, in the window and in the kept texture, on most of the
    // frames that scrolled (not the first, drawn whole).
    EXPECT_GT(scrolledInWindow, 20);
    EXPECT_GT(scrolledInTexture, 20);
    EXPECT_GT(app->Renderer().HiddenCommands(), 0u) << "the wall and the fill under the rows";
    EXPECT_GT(layered, 0u) << "the still rows were kept in a layer";
    EXPECT_GE(app->Renderer().TurnedCopies(), 2u) << "the two heroes that stay turned";
    EXPECT_GT(stillRedrawn, 0);
    EXPECT_LT(stillRedrawn, Width * Height / 3) << "only around what moved over the still rock";

    // A frame like the last one draws nothing and asks for no present, and the window keeps the picture.
    ASSERT_EQ(DrawBothAndCompare(drawn), 0);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(app->Renderer().RedrawnPixels(), 0);
    EXPECT_EQ(app->Renderer().UnchangedFrames(), 1u);

    // Lost contents are drawn whole again.
    app->Renderer().Invalidate();
    kept->Invalidate();
    ASSERT_EQ(DrawBothAndCompare(drawn), 0);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(app->Renderer().RedrawnPixels(), static_cast<std::int64_t>(Width) * Height);
}

TEST_F(SdlRendererTest, StillRowsOverAFlowingWallAreKeptAsALayerWithItsGaps) {
    // The wall behind the rows keeps flowing while the rows rest: the layer of still rows starts above it and lets
    // it show through where no row lies.
    bool drawn = false;
    std::size_t layered = 0;
    for (int k = 0; k < 30; ++k) {
        Pose(k, k < 4);
        lava->GetTransform().AnchoredPosition.Y = -2000.0f + 7.3f * static_cast<float>(k);
        ASSERT_EQ(DrawBothAndCompare(drawn), 0) << "frame " << k;
        layered = std::max(layered, app->Renderer().BackdropCommands());
    }
    EXPECT_GT(layered, 0u);
}

TEST_F(SdlRendererTest, QuadsThatStayOnTheirPixelsAreNotDrawnAgainAndChildrenScrollWithTheirRow) {
    bool drawn = false;
    Pose(0, false);
    ASSERT_EQ(DrawBothAndCompare(drawn), 0);
    ASSERT_EQ(DrawBothAndCompare(drawn), 0);
    EXPECT_FALSE(drawn);
    // The rows and what lies on them move by a twentieth of a window pixel: no edge rounds elsewhere.
    for (SceneObject* row : rows) {
        row->GetTransform().AnchoredPosition.Y += 0.1f;
    }
    ASSERT_EQ(DrawBothAndCompare(drawn), 0);
    EXPECT_FALSE(drawn) << "nothing moved on the window";
    EXPECT_EQ(app->Renderer().RedrawnPixels(), 0);

    // Scrolling by fractions of a pixel, the stones and pebbles (a pebble stands half a window pixel off the
    // stone's row of pixels) move with their rows, so the copy brings them all: only the strip coming into view and
    // what lies over the rows is drawn again.
    std::int64_t mostRedrawn = 0;
    for (int k = 1; k < 12; ++k) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i]->GetTransform().AnchoredPosition.Y += 3.3f;
        }
        ASSERT_EQ(DrawBothAndCompare(drawn), 0) << "frame " << k;
        EXPECT_GT(app->Renderer().ScrolledPixels(), Width * Height / 2) << "frame " << k;
        mostRedrawn = std::max(mostRedrawn, app->Renderer().RedrawnPixels());
    }
    EXPECT_LT(mostRedrawn, Width * Height / 4);
}

TEST_F(SdlRendererTest, AListBuiltBeforeTheAtlasChangedFindsItsSpritesAgain) {
    Pose(3, false);
    DrawList before;
    DrawListBuilder::Build(world, before);
    auto& atlas = world.State<SpriteAtlas>();
    const auto& screen = world.State<ScreenInfo>();
    // The sprites the list found are gone or repainted: it must not draw what they were.
    ASSERT_TRUE(atlas.Remove("dot"));
    ASSERT_TRUE(atlas.Edit("rock", [](std::vector<std::uint8_t>& px) { std::fill(px.begin(), px.end(), 200); }));
    DrawList after;
    DrawListBuilder::Build(world, after);
    reference->Render(before, atlas, screen);
    SDL_RenderFlush(referenceSdl.get());
    const std::vector<Uint32> old = Pixels(referenceSdl.get(), Width, Height);
    reference->Render(after, atlas, screen);
    SDL_RenderFlush(referenceSdl.get());
    EXPECT_EQ(Differing(old, Pixels(referenceSdl.get(), Width, Height)), 0);
}

TEST_F(SdlRendererTest, SpritesRepaintedOrReplacedBetweenFramesAreDrawnAsTheyAreNow) {
    bool drawn = false;
    Pose(0, false);
    ASSERT_EQ(DrawBothAndCompare(drawn), 0);
    auto& atlas = world.State<SpriteAtlas>();
    const std::vector<Uint32> before = Pixels(window, Width, Height);
    // Repainted in place, removed and set again under the same name (its storage may come back at the same address),
    // and replaced by a picture of another size: each time the renderers that drew the old pictures must show the
    // new ones, as one that never saw the old ones does.
    const std::vector<std::function<void()>> changes = {
        [&] {
            ASSERT_TRUE(
                atlas.Edit("rock", [](std::vector<std::uint8_t>& px) { std::fill(px.begin(), px.end(), 200); }));
        },
        [&] {
            ASSERT_TRUE(atlas.Remove("dot"));
            ASSERT_TRUE(atlas.Set("dot", 8, 8, Pattern(8, 8, 9, Soft)));
        },
        [&] {
            ASSERT_TRUE(atlas.Set("panel", 16, 16, Pattern(16, 16, 7, Rounded), SliceBorder{4, 4, 4, 4}));
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        Pose(static_cast<int>(i) + 1, false);
        reference = std::make_unique<SdlRenderer>(referenceSdl.get(), 512, false);
        ASSERT_EQ(DrawBothAndCompare(drawn), 0) << "change " << i;
        EXPECT_TRUE(drawn);
    }
    EXPECT_GT(Differing(before, Pixels(window, Width, Height)), Width * Height / 10);
}

TEST_F(SdlRendererTest, FadedTextIsTheWholeTextTimesItsAlpha) {
    // Over black, a piece of text drawn at alpha a shows its full pixels times a, however the fade is applied; the
    // window, the kept texture and the reference all draw it so.
    const auto& atlas = world.State<SpriteAtlas>();
    const auto& screen = world.State<ScreenInfo>();
    auto draw = [&](float alpha, SDL_Renderer* sdl, SdlRenderer& renderer) {
        DrawList frame;
        DrawCommand black;
        black.Dest = {0, 0, 1080, 1920};
        black.Tint = {0, 0, 0, 1};
        DrawCommand text;
        text.Type = DrawCommandType::Text;
        text.Dest = {100, 300, 800, 200};
        text.FontSize = 90;
        text.Runs.push_back(TextRun{"12.5K Gold", Color{1.0f, 0.85f, 0.3f, alpha}});
        text.RotationCenter = {500, 400};
        frame.Commands = {black, text};
        renderer.Render(frame, atlas, screen);
        SDL_RenderFlush(sdl);
        return Pixels(sdl, Width, Height);
    };
    const std::vector<Uint32> full = draw(1.0f, referenceSdl.get(), *reference);
    for (const float alpha : {0.8f, 0.45f, 0.1f}) {
        const Uint8 a = static_cast<Uint8>(std::nearbyint(alpha * 255.0f));
        std::vector<std::vector<Uint32>> faded;
        faded.push_back(draw(alpha, referenceSdl.get(), *reference));
        faded.push_back(draw(alpha, keptSdl.get(), *kept));
        faded.push_back(draw(alpha, window, app->Renderer()));
        for (const auto& picture : faded) {
            int lit = 0;
            int wrong = 0;
            for (std::size_t i = 0; i < full.size(); ++i) {
                for (int shift = 0; shift < 24; shift += 8) {
                    const int f = static_cast<int>((full[i] >> shift) & 0xFF);
                    const int g = static_cast<int>((picture[i] >> shift) & 0xFF);
                    lit += f > 0;
                    wrong += std::abs(g - f * a / 255) > 3;
                }
            }
            EXPECT_GT(lit, 1000) << "the text shows";
            EXPECT_EQ(wrong, 0) << "alpha " << alpha;
        }
    }
}

TEST_F(SdlRendererTest, TurnedTextAndTextWithACaretAreDrawnAsTheReferenceDrawsThem) {
    // The window draws most text from its pixels, and these through SDL from a texture made when first needed.
    const auto& atlas = world.State<SpriteAtlas>();
    const auto& screen = world.State<ScreenInfo>();
    DrawList frame;
    DrawCommand black;
    black.Dest = {0, 0, 1080, 1920};
    black.Tint = {0.1f, 0.2f, 0.1f, 1};
    frame.Commands.push_back(black);
    for (int i = 0; i < 3; ++i) {
        DrawCommand text;
        text.Type = DrawCommandType::Text;
        text.Dest = {100, 300.0f + 400.0f * static_cast<float>(i), 800, 200};
        text.FontSize = 80;
        text.Runs.push_back(TextRun{"Level 120", Color{1.0f, 0.9f, 0.4f, i == 2 ? 0.6f : 1.0f}});
        text.Rotation = i == 0 ? 0.0f : 15.0f;
        text.CaretByte = i == 0 ? 3 : -1;
        text.RotationCenter = {500, 400.0f + 400.0f * static_cast<float>(i)};
        frame.Commands.push_back(text);
    }
    for (int pass = 0; pass < 2; ++pass) {
        // The second time the pieces are cached as the first frame left them.
        frame.Commands.front().Tint.G = pass == 0 ? 0.2f : 0.25f;
        app->Renderer().Render(frame, atlas, screen);
        kept->Render(frame, atlas, screen);
        reference->Render(frame, atlas, screen);
        SDL_RenderFlush(referenceSdl.get());
        SDL_RenderFlush(keptSdl.get());
        const std::vector<Uint32> expected = Pixels(referenceSdl.get(), Width, Height);
        EXPECT_EQ(Differing(Pixels(window, Width, Height), expected), 0) << "pass " << pass;
        EXPECT_EQ(Differing(Pixels(keptSdl.get(), Width, Height), expected), 0) << "pass " << pass;
    }
}

TEST_F(SdlRendererTest, CommandsFarOutOrNotANumberBreakNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Rect& dest : {Rect{nan, nan, 100, 100}, Rect{1e30f, 0, 100, 100}, Rect{-inf, -inf, inf, inf},
                             Rect{-3e9f, -3e9f, 6e9f, 6e9f}, Rect{200, 200, -50, 80}}) {
        Pose(0, false);
        DrawListBuilder::Build(world, list);
        DrawCommand quad;
        quad.Dest = dest;
        quad.Sprite = "rock";
        quad.Tint = {1, 1, 1, 1};
        DrawCommand tri;
        tri.Type = DrawCommandType::Triangles;
        tri.Tint = {1, 1, 1, 1};
        tri.Sprite = "hero";
        tri.Vertices = {
            {{dest.X, dest.Y}, {0, 0}}, {{dest.Right(), dest.Y}, {1, 0}}, {{dest.X, dest.Bottom()}, {0, 1}}};
        DrawCommand text;
        text.Type = DrawCommandType::Text;
        text.Dest = dest;
        text.FontSize = 40;
        text.Runs.push_back(TextRun{"far", Color{1, 1, 1, 1}});
        text.RotationCenter = {dest.X, dest.Y};
        list.Commands.insert(list.Commands.begin() + 3, {quad, tri, text});
        const auto& atlas = world.State<SpriteAtlas>();
        const auto& screen = world.State<ScreenInfo>();
        app->Renderer().Render(list, atlas, screen);
        kept->Render(list, atlas, screen);
        reference->Render(list, atlas, screen);
        // Once they are gone, the kept frame is right again.
        bool drawn = false;
        EXPECT_EQ(DrawBothAndCompare(drawn), 0) << dest.X << "," << dest.Y << " " << dest.Width << "x" << dest.Height;
    }
}

TEST(DirtyRegionTest, MarkedTilesAreCoveredByFewRectanglesAndMostOfTheFrameByOne) {
    struct Case {
        std::vector<SDL_Rect> Marks;
        std::size_t Rects;
        std::int64_t Area;
    };
    constexpr int T = DirtyRegion::TileSize;
    const std::vector<Case> cases{
        {{}, 0, 0},
        {{{0, 0, 0, 10}, {-50, -50, 10, 10}, {600, 10, 10, 10}}, 0, 0},         // empty or outside
        {{{1, 1, 2, 2}}, 1, T * T},                                             // one tile
        {{{2 * T - 2, 2 * T - 2, 4, 4}}, 1, 4 * T * T},                         // a tile corner
        {{{0, 3 * T + 4, 540, T}}, 1, 540 * 2 * T},                             // a band, clipped right
        {{{1, 1, T - 2, T - 2}, {10 * T + 1, 20 * T + 1, 4, 4}}, 2, 2 * T * T}, // apart
        {{{0, 0, 3 * T, 2 * T}, {0, 2 * T, 3 * T, 2 * T}}, 1, 12 * T * T},      // stacked
        {{{0, 0, 540, 900}}, 1, 540 * 960},                                     // nearly all
    };
    for (const Case& c : cases) {
        DirtyRegion region;
        region.Reset(540, 960);
        for (const SDL_Rect& r : c.Marks) {
            region.Mark(r);
        }
        EXPECT_EQ(region.Rects().size(), c.Rects);
        EXPECT_EQ(region.Area(), c.Area);
        EXPECT_EQ(region.Empty(), c.Area == 0);
        // Every marked pixel lies in a rectangle, and the rectangles do not overlap.
        for (const SDL_Rect& m : c.Marks) {
            for (int y = std::max(0, m.y); y < std::min(960, m.y + m.h); ++y) {
                for (int x = std::max(0, m.x); x < std::min(540, m.x + m.w); ++x) {
                    const SDL_Point p{x, y};
                    int in = 0;
                    for (const SDL_Rect& r : region.Rects()) {
                        in += SDL_PointInRect(&p, &r) ? 1 : 0;
                    }
                    ASSERT_EQ(in, 1) << x << "," << y;
                }
            }
        }
    }
    DirtyRegion all;
    all.Reset(100, 50);
    all.MarkAll();
    ASSERT_EQ(all.Rects().size(), 1u);
    EXPECT_EQ(all.Area(), 100 * 50);
}

} // namespace
