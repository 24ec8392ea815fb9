/*
 * Runs the SDL application, its renderer, audio and platform helpers without a display or sound
 * card, and judges the picture by reading screenshots back as pixels. The SdlAppTest fixture
 * builds one scene in reference coordinates twice as large as the 540 by 960 window, so a box at
 * (40, 40) shows at (20, 20). Tests push SDL events or alter components, draw, and compare pixels,
 * clicks and the renderer's counters. The audio tests start SDL themselves and let SdlAudio go out
 * of scope before SDL_Quit.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerNotice.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/TestPlacement.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

struct Rgb {
    int R, G, B;
};

// Pixels of a PNG read back with SDL_image.
class Png {
public:
    // A file that cannot be read leaves the surface null, which Ok reports; the other methods need
    // a loaded one.
    explicit Png(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw) {
            // This format fixes the byte order as R, G, B, A on any machine, which At relies on.
            surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(raw);
        }
    }
    bool Ok() const { return surface != nullptr; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    Rgb At(int x, int y) const {
        // Rows lie pitch bytes apart, which can be more than width × 4. Pixel (3, 2) starts at 2 ×
        // pitch + 12.
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    }
    // Pixels inside a box that differ clearly from a colour.
    int CountUnlike(int x0, int y0, int x1, int y1, Rgb c) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Rgb p = At(x, y);
                // The differences of the three channels are added up. White against (20, 30, 70)
                // gives 235 + 225 + 185 = 645 and counts, while a faint blend at a glyph's edge
                // stays under 90.
                if (std::abs(p.R - c.R) + std::abs(p.G - c.G) + std::abs(p.B - c.B) > 90) {
                    ++n;
                }
            }
        }
        return n;
    }

private:
    SdlSurfacePtr surface;
};

// The tolerance of 6 absorbs rounding, as when 0.85 × 255 = 216.75 ends up as 217.
void ExpectNear(Rgb actual, Rgb expected) {
    EXPECT_NEAR(actual.R, expected.R, 6);
    EXPECT_NEAR(actual.G, expected.G, 6);
    EXPECT_NEAR(actual.B, expected.B, 6);
}

std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

using sdl_test::Place;

Text& AddText(SceneObject& parent, const std::string& name, Rect r, const std::string& content, int size) {
    auto& t = Place(parent, name, r).AddComponent<Text>();
    t.SetText(content);
    t.SetFontSize(size);
    return t;
}

// The same colour that Build gives the canvas image, so a pixel matching it is bare canvas.
constexpr Rgb Background{20, 30, 70};

class SdlAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No display and no sound card are needed: the offscreen video and dummy audio drivers stand in.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL reads these variables when it starts its video and audio, so both must be set before
        // the SdlApp is built.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        world.Scenes().RegisterScene("Test", [this](SceneObject& root) { Build(root); });
        world.Scenes().LoadSceneNow("Test");
        SdlAppOptions options;
        options.SoftwareRenderer = true;
        options.LimitFrameRate = false;
        app = std::make_unique<SdlApp>(world, options);
        ASSERT_TRUE(app->Ok()) << app->Error();
        // The test's name is part of the path, so tests run side by side in separate processes
        // keep their pictures apart.
        dir = std::filesystem::temp_directory_path() /
              ("deepdig_sdl_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The app goes while the World it was given is still alive. The error_code overload below
        // keeps a failed clean-up from throwing.
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Build(SceneObject& root) {
        auto& atlas = world.State<SpriteAtlas>();
        atlas.Set("red", 8, 8, Solid(8, 8, 230, 20, 20));
        auto& canvas = root.CreateChild("Canvas");
        // Anchors in opposite corners with no extra size stretch the canvas over its whole parent.
        canvas.GetTransform().AnchorMin = {0, 0};
        canvas.GetTransform().AnchorMax = {1, 1};
        canvas.GetTransform().SizeDelta = {0, 0};
        auto& bg = canvas.AddComponent<Image>();
        bg.Color = Color::FromColor32({20, 30, 70, 255});

        auto& red = Place(canvas, "RedSprite", {40, 40, 200, 200}).AddComponent<Image>();
        red.SpriteName = "red";
        Place(canvas, "GreenBlock", {280, 40, 200, 200}).AddComponent<Image>().Color = {0.1f, 0.8f, 0.2f, 1.0f};
        auto& bar = Place(canvas, "HPBar", {520, 40, 500, 60}).AddComponent<Image>();
        bar.Type = ImageType::Filled;
        // Half of 500 units is filled, from 520 to 770 in reference and so 260 to 385 in the
        // window. The pixel checks at x 270 and 450 fall on either side of that edge.
        bar.FillAmount = 0.5f;
        bar.Color = {1.0f, 0.85f, 0.1f, 1.0f};

        AddText(canvas, "TextEnglish", {40, 300, 1000, 90}, "Gold <color=#FFD700>1,234</color> Level 25", 56);
        AddText(canvas, "TextJapanese", {40, 400, 1000, 90}, "日本語のテキスト表示", 56);
        AddText(canvas, "TextKorean", {40, 500, 1000, 90}, "한국어 텍스트 표시", 56);

        auto& buttonObj = Place(canvas, "ButtonUpgrade", {40, 640, 480, 140});
        buttonObj.AddComponent<Image>().Color = {0.15f, 0.55f, 0.95f, 1.0f};
        buttonObj.AddComponent<Button>().AddOnClick([this] { ++clicks; });
        auto& label = AddText(buttonObj, "Label", {0, 0, 480, 140}, "UPGRADE", 48);
        label.Bold = true;

        auto& view = Place(canvas, "Scroll", {40, 840, 1000, 700});
        view.AddComponent<Image>().Color = {0.05f, 0.05f, 0.1f, 1.0f};
        view.AddComponent<ScrollRect>();
        auto& content = view.CreateChild("Content");
        content.GetTransform().AnchorMin = {0, 0};
        content.GetTransform().AnchorMax = {1, 0};
        content.GetTransform().Pivot = {0.5f, 0};
        content.GetTransform().SizeDelta = {0, 0};
        auto& layout = content.AddComponent<VerticalLayoutGroup>();
        layout.Spacing = 20;
        view.GetComponent<ScrollRect>()->Content = &content;
        // Eight rows of 200 and seven gaps of 20 need 1740 units in a view 700 high, so the list
        // can scroll. The fourth row would span 1500 to 1700, across the view's bottom edge at
        // 1540, which gives the clipping check something to cut.
        for (int i = 0; i < 8; ++i) {
            auto& row = content.CreateChild("Apgreid_" + std::to_string(i + 1));
            row.GetTransform().SizeDelta = {0, 200};
            row.AddComponent<Image>().Color = {0.3f, 0.3f, 0.35f, 1.0f};
            AddText(row, "TextName", {20, 20, 900, 80}, "Hero " + std::to_string(i + 1), 40).Alignment =
                TextAlignment::MiddleLeft;
        }
        // Called once all rows exist, so a single pass places the eight of them.
        layout.Rebuild();
    }

    // Screenshot draws the current scene itself: several tests change a component and call this
    // with no frame in between, and still expect the new look.
    std::string Shot(const std::string& name) {
        std::string path = (dir / name).string();
        EXPECT_TRUE(app->Screenshot(path)) << app->Error();
        return path;
    }

    World world;
    WorldScope scope{world};
    std::unique_ptr<SdlApp> app;
    std::filesystem::path dir;
    int clicks = 0;
};

TEST_F(SdlAppTest, TheSceneRendersToAPngWithItsColoursAndLegibleText) {
    ASSERT_TRUE(app->RunFrame());
    std::string path = Shot("scene.png");
    // Copies the picture to the path in this variable, since TearDown deletes the directory it was
    // written to.
    if (const char* keep = std::getenv("DEEPDIG_KEEP_SCREENSHOT")) {
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    }
    Png png(path);
    ASSERT_TRUE(png.Ok());
    ASSERT_EQ(png.Width(), 540);
    ASSERT_EQ(png.Height(), 960);
    // Reference pixels are halved in the 540x960 window.
    ExpectNear(png.At(70, 70), {230, 20, 20});   // the sprite
    // The colour 0.1, 0.8, 0.2 times 255 is 25.5, 204 and 51. Window (190, 70) is (380, 140) in
    // reference, inside the block that spans 280 to 480.
    ExpectNear(png.At(190, 70), {25, 204, 51});  // the solid block
    ExpectNear(png.At(270, 35), {255, 217, 25}); // the filled half of the bar
    ExpectNear(png.At(450, 35), Background);     // its empty half
    ExpectNear(png.At(530, 950), Background);
    ExpectNear(png.At(30, 330), {38, 140, 242}); // the button, beside its label
    // Every script draws glyphs: plenty of pixels unlike the background in each text's box.
    for (int y : {150, 200, 250}) {
        // Each box is 500 by 45 window pixels, or 22500 in all, of which more than 400 must belong
        // to glyphs.
        EXPECT_GT(png.CountUnlike(20, y, 520, y + 45, Background), 400) << "text at " << y;
    }
    // The gold part of the English line is gold.
    bool gold = false;
    for (int x = 20; x < 520 && !gold; ++x) {
        for (int y = 150; y < 195 && !gold; ++y) {
            Rgb p = png.At(x, y);
            // Pure #FFD700 is (255, 215, 0). Glyph edges are blended with what lies behind them,
            // so the bounds are loose and a single hit is enough to end both loops.
            gold = p.R > 200 && p.G > 160 && p.G < 235 && p.B < 60;
        }
    }
    EXPECT_TRUE(gold);
    // Rows past the scroll view's bottom edge are clipped away.
    ExpectNear(png.At(300, 785), Background);
    EXPECT_GT(app->Renderer().Texts().Size(), 0u);
}

TEST_F(SdlAppTest, MouseAndTouchEventsPressButtonsInReferenceCoordinates) {
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Marks a real mouse; SDL puts SDL_TOUCH_MOUSEID here for mouse events that it makes from
        // touches.
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    // The button spans (40, 640)-(520, 780) reference, (20, 320)-(260, 390) in the window.
    push(SDL_MOUSEBUTTONDOWN, 100, 350);
    push(SDL_MOUSEBUTTONUP, 100, 350);
    // Press and release are both waiting in the queue, so a click that begins and ends within one
    // frame must still count.
    ASSERT_TRUE(app->RunFrame());
    EXPECT_EQ(clicks, 1);
    // This is (200, 900) in reference, past the button's lower edge at 780 and inside the list,
    // which starts at 840.
    push(SDL_MOUSEBUTTONDOWN, 100, 450); // on the list, not the button
    push(SDL_MOUSEBUTTONUP, 100, 450);
    app->RunFrame();
    EXPECT_EQ(clicks, 1);

    auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 77;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    // SDL reports fingers as fractions of the window, so dividing by 540 and 960 hits the same
    // spot as the mouse press above.
    finger(SDL_FINGERDOWN, 100.0f / 540, 350.0f / 960);
    finger(SDL_FINGERUP, 100.0f / 540, 350.0f / 960);
    app->RunFrame();
    EXPECT_EQ(clicks, 2);

    // A wheel notch over the list scrolls it.
    auto* scroll = world.Scenes().Find("Canvas/Scroll")->GetComponent<ScrollRect>();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The fractional twin of wheel.y, set to agree with it. A negative turn moves down the list,
    // so the offset grows from 0.
    wheel.wheel.preciseY = -1.0f;
    wheel.wheel.y = -1;
    wheel.wheel.mouseX = 200;
    wheel.wheel.mouseY = 600;
    SDL_PushEvent(&wheel);
    app->RunFrame();
    EXPECT_GT(scroll->ScrollOffset(), 0.0f);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Quitting shows in two places: RunFrame returns false to end the loop, and the World carries
    // the request for the game.
    EXPECT_FALSE(app->RunFrame());
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(SdlAppTest, AWideWindowIsLetterboxedAndClassedAsATablet) {
    app->SetWindowSize(960, 540);
    app->RunFrame();
    const ScreenInfo& screen = world.State<ScreenInfo>();
    EXPECT_EQ(screen.Class, ScreenClass::Tablet);
    EXPECT_EQ(screen.WindowWidth, 960);
    Png png(Shot("wide.png"));
    ASSERT_TRUE(png.Ok());
    ASSERT_EQ(png.Width(), 960);
    ExpectNear(png.At(10, 270), {0, 0, 0});  // the bar left of the canvas
    ExpectNear(png.At(950, 270), {0, 0, 0}); // and right of it
    // This pixel lies 180 left of the centre at 480. A 1080 by 1920 canvas fitted to a height of
    // 540 would be about 304 wide and begin only near 328, so the tablet class must use a wider
    // canvas.
    ExpectNear(png.At(300, 5), Background);  // the canvas itself, centred
}

TEST_F(SdlAppTest, ScreenshotsReportWhatWentWrong) {
    // The folder does not exist, and Screenshot must fail with a message instead of creating it.
    EXPECT_FALSE(app->Screenshot((dir / "no-such-dir" / "x.png").string()));
    EXPECT_FALSE(app->Error().empty());
}

TEST_F(SdlAppTest, SpritesAreUploadedOnceAndAgainWhenTheyChange) {
    app->Render();
    std::uint64_t uploads = app->Renderer().SpriteUploads();
    app->Render();
    // The second Render has to reuse the texture that is already there.
    EXPECT_EQ(app->Renderer().SpriteUploads(), uploads);
    world.State<SpriteAtlas>().Edit("red", [](std::vector<std::uint8_t>& px) {
        // Only the red and blue bytes are written, so green keeps its 20 and (230, 20, 20) turns
        // into (0, 20, 230).
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = 0;
            px[i + 2] = 230;
        }
    });
    Png png(Shot("edited.png"));
    EXPECT_EQ(app->Renderer().SpriteUploads(), uploads + 1);
    ExpectNear(png.At(70, 70), {0, 20, 230});
    world.State<SpriteAtlas>().Remove("red");
    // An Image still names the removed sprite, so Render has to cope with a missing one as well as
    // free its texture.
    app->Render();
    EXPECT_EQ(app->Renderer().SpriteTextures(), 0u);
}

TEST_F(SdlAppTest, TheCachedBackdropAndScaledCopiesDrawWhatDirectDrawingDoes) {
    Png direct(Shot("direct.png"));
    EXPECT_EQ(app->Renderer().BackdropCommands(), 0u) << "nothing is cached from a single frame";
    // A layer is built once the scene has held still for a few frames.
    for (int i = 0; i < 4; ++i) {
        app->Render();
    }
    EXPECT_EQ(app->Renderer().BackdropBuilds(), 0u) << "not after a moment's rest";
    // Eight more make twelve renders of a still scene, by which time the layer must have been
    // built, and only once.
    for (int i = 0; i < 8; ++i) {
        app->Render();
    }
    Png cached(Shot("cached.png"));
    EXPECT_GT(app->Renderer().BackdropCommands(), 0u);
    EXPECT_EQ(app->Renderer().BackdropBuilds(), 1u) << "a still scene is drawn into it once";
    EXPECT_GT(app->Renderer().ScaledCopies(), 0u);
    ASSERT_TRUE(direct.Ok() && cached.Ok());
    int differing = 0;
    for (int y = 0; y < direct.Height(); ++y) {
        for (int x = 0; x < direct.Width(); ++x) {
            const Rgb a = direct.At(x, y);
            const Rgb b = cached.At(x, y);
            // Each pixel adds 0 or 1, and counts when any one channel is off by more than 3. The
            // total must be 0 over the whole picture.
            differing += std::abs(a.R - b.R) > 3 || std::abs(a.G - b.G) > 3 || std::abs(a.B - b.B) > 3;
        }
    }
    EXPECT_EQ(differing, 0);

    // A change under the cached part shows at once.
    world.Scenes().Find("GreenBlock")->GetComponent<Image>()->Color = {0.9f, 0.1f, 0.9f, 1.0f};
    // The cached layer still holds the old green, so drawing from it unchecked would show here.
    // The new colour is 0.9 and 0.1 times 255, about 230 and 25.
    Png changed(Shot("changed.png"));
    ExpectNear(changed.At(190, 70), {230, 25, 230});
}

TEST_F(SdlAppTest, AHiddenWindowIsNotDrawnButTheGameKeepsItsPace) {
    ASSERT_TRUE(app->RunFrame());
    const std::uint64_t drawn = app->PresentedFrames();
    const std::int64_t frames = world.Time().FrameCount;
    const double time = world.Time().UnscaledTime;
    SDL_HideWindow(app->Window());
    ASSERT_TRUE(app->WindowHidden());
    // Hidden frames still advance the World by one step each. The bound further down asks for more
    // than 3 × 0.04 = 0.12 s over the four, which leaves some slack for the timer.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(app->RunFrame());
    }
    EXPECT_EQ(app->PresentedFrames(), drawn);
    EXPECT_EQ(world.Time().FrameCount, frames + 4);
    // Each hidden step sleeps about HiddenStepSeconds and hands the World the time that really passed.
    EXPECT_GT(world.Time().UnscaledTime - time, 3 * 0.04);
    // Being shown again must lead to a presentation in the very next frame, although the scene has
    // not changed.
    SDL_ShowWindow(app->Window());
    ASSERT_TRUE(app->RunFrame());
    EXPECT_EQ(app->PresentedFrames(), drawn + 1);
}

TEST_F(SdlAppTest, AFrameLikeTheLastIsNotPresentedUnlessTheWindowLostIt) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(app->RunFrame());
    }
    EXPECT_EQ(app->PresentedFrames(), 1u) << "the scene stands still";
    world.Scenes().Find("GreenBlock")->GetComponent<Image>()->Color = {0.9f, 0.1f, 0.9f, 1.0f};
    // Of these two frames only the first shows something new; the second repeats it and is not
    // presented.
    ASSERT_TRUE(app->RunFrame());
    ASSERT_TRUE(app->RunFrame());
    EXPECT_EQ(app->PresentedFrames(), 2u);
    // Uncovered by another window: shown again, though nothing changed.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    // Ties the event to the app's own window, as a real one would be.
    exposed.window.windowID = SDL_GetWindowID(app->Window());
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    // The exposure calls for one presentation, not a lasting redraw, so the second frame adds
    // nothing to the count.
    ASSERT_TRUE(app->RunFrame());
    ASSERT_TRUE(app->RunFrame());
    EXPECT_EQ(app->PresentedFrames(), 3u);
    Png shot(Shot("after.png"));
    ASSERT_TRUE(shot.Ok());
    ExpectNear(shot.At(190, 70), {230, 25, 230});
}

TEST_F(SdlAppTest, TheFrameCapHoldsWhenTheRendererDoesNotWait) {
    // The fixture's app runs without a frame limit, so it is replaced. It is destroyed first so
    // that two apps never hold SDL at the same time.
    app.reset();
    SdlAppOptions options;
    options.SoftwareRenderer = true;
    options.FrameCap = 30;
    app = std::make_unique<SdlApp>(world, options);
    ASSERT_TRUE(app->Ok());
    // Kept out of the measurement: it gives the cap a previous frame to count from.
    ASSERT_TRUE(app->RunFrame());
    const std::uint64_t start = SDL_GetPerformanceCounter();
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(app->RunFrame());
    }
    const double seconds =
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Only the lower bound is certain: six frames at 30 a second cannot take less than five periods.
    EXPECT_GE(seconds, 5.0 / 30.0);
}

TEST_F(SdlAppTest, APlayerNoticeIsDrawnOverTheSceneUntilItRunsOut) {
    auto& notice = world.State<PlayerNotice>();
    // A blank notice draws the band without glyphs, so whatever differs from the next picture is
    // the text itself.
    notice.Show(" ", 1.0f);
    Png blank(Shot("blank-notice.png"));
    notice.Show("Progress not saved", 1.0f);
    Png shown(Shot("notice.png"));
    ASSERT_TRUE(blank.Ok() && shown.Ok());
    // A dark red band across the top of the window (ref 40..160 high), over what the scene has there.
    const Rgb band = shown.At(500, 75);
    // The sample at (500, 75) is (1000, 150) in reference, near the band's lower right. The bare
    // canvas has a red of 20 there, so more than 110 can only come from the band.
    EXPECT_GT(band.R, 110);
    EXPECT_LT(band.G, 50);
    int glyphPixels = 0;
    for (int y = 20; y < 80; ++y) {
        for (int x = 20; x < 520; ++x) {
            const Rgb a = blank.At(x, y);
            const Rgb b = shown.At(x, y);
            glyphPixels += std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) > 60;
        }
    }
    EXPECT_GT(glyphPixels, 200) << "the notice's text";
    // Goes past the 1 s that Show was given, so the notice is over.
    notice.Tick(1.5f);
    Png gone(Shot("gone.png"));
    ExpectNear(gone.At(500, 75), Background);
}

TEST(SdlAudioTest, PlaysGeneratedMusicOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Starts SDL without any subsystem; opening the audio is left to SdlAudio.
    ASSERT_EQ(SDL_Init(0), 0);
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.Available());
        std::vector<std::int16_t> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            // One second of a 440 Hz sine at 22050 samples a second, about 50 samples to a cycle.
            // The peak of 8000 stays well inside the 16-bit range.
            tone[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / 22050));
        }
        EXPECT_TRUE(audio.PlayMusic(tone, 22050, true));
        EXPECT_TRUE(audio.MusicPlaying());
        audio.SetMusicEnabled(false);
        EXPECT_FALSE(audio.MusicPlaying());
        // Switching music off keeps the track, so switching it on again plays without another
        // PlayMusic.
        audio.SetMusicEnabled(true);
        EXPECT_TRUE(audio.MusicPlaying());
        // Malformed buffers are refused and the music goes on.
        EXPECT_FALSE(audio.PlayMusic({}, 22050, true));
        EXPECT_FALSE(audio.PlayMusic(tone, 100, true));
        // Three samples cannot be shared out evenly between two channels. In the next call the
        // length would divide by 3, so it is the channel count that is refused.
        EXPECT_FALSE(audio.PlayMusic({1, 2, 3}, 22050, true, 2));
        EXPECT_FALSE(audio.PlayMusic(tone, 22050, true, 3));
        EXPECT_TRUE(audio.MusicPlaying());
        audio.StopMusic();
        EXPECT_FALSE(audio.MusicPlaying());
    }
    SDL_Quit();
}

TEST(SdlAudioTest, WithoutADeviceEverythingStillWorksSilently) {
    // SDL knows no driver of this name, so opening the audio fails and the silent path is taken.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    {
        std::vector<std::string> log;
        SdlAudio audio([&](const std::string& line) { log.push_back(line); });
        EXPECT_FALSE(audio.Available());
        // The buffer is well formed, so the call reports success although nothing sounds; callers
        // need no special case for a missing device.
        EXPECT_TRUE(audio.PlayMusic(std::vector<std::int16_t>(1000), 22050, true));
        audio.SetMusicEnabled(false);
        audio.SetMusicVolume(0.5f);
        EXPECT_FALSE(audio.MusicPlaying());
        EXPECT_TRUE(audio.PlayEffect(1, std::vector<std::int16_t>(500, 100), 22050));
        // The missing device is reported once, not again with every call.
        EXPECT_EQ(log.size(), 1u);
    }
    SDL_Quit();
    // The environment belongs to the whole process, so a usable driver is put back for tests that
    // run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlAudioTest, EffectsPlayBesideTheMusicAndBadBuffersAreRefused) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    {
        SdlAudio audio;
        if (!audio.Available()) {
            GTEST_SKIP() << "no dummy audio device";
        }
        std::vector<std::int16_t> tone(4410);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            // A square wave that changes sign every 20 samples, which makes about 551 Hz.
            tone[i] = static_cast<std::int16_t>((i / 20) % 2 ? 8000 : -8000);
        }
        ASSERT_TRUE(audio.PlayMusic(tone, 22050, true));
        EXPECT_TRUE(audio.PlayEffect(1, tone, 22050));
        EXPECT_TRUE(audio.PlayEffect(1, tone, 22050)) << "the kept sound again, on another channel";
        EXPECT_TRUE(audio.MusicPlaying()) << "effects never take the music's channel";
        EXPECT_FALSE(audio.PlayEffect(2, {}, 22050));
        EXPECT_FALSE(audio.PlayEffect(3, tone, 100));
        // Six seconds of sound at this rate, longer than an effect may be.
        EXPECT_FALSE(audio.PlayEffect(4, std::vector<std::int16_t>(22050 * 6), 22050));
    }
    SDL_Quit();
}

TEST(SdlPlatformTest, LocalesAndLinks) {
    EXPECT_EQ(SdlPlatform::LanguageFromCode("ja"), SystemLanguage::Japanese);
    // Case does not matter, an underscore separates as well as a hyphen, and only the language
    // part decides.
    EXPECT_EQ(SdlPlatform::LanguageFromCode("KO_kr"), SystemLanguage::Korean);
    EXPECT_EQ(SdlPlatform::LanguageFromCode("en-GB"), SystemLanguage::English);
    EXPECT_EQ(SdlPlatform::LanguageFromCode("de"), SystemLanguage::Other);
    EXPECT_EQ(SdlPlatform::CultureFromLocale("de", "de"), "de-DE");
    EXPECT_EQ(SdlPlatform::CultureFromLocale("ja", ""), "ja");
    EXPECT_EQ(SdlPlatform::CultureFromLocale("", "US"), "en-US");
    // A language containing anything but letters is treated like a missing one, and "en" takes its
    // place while the country is kept.
    EXPECT_EQ(SdlPlatform::CultureFromLocale("x;rm", "US"), "en-US");

    for (const char* ok : {"https://example.org/privacy", "HTTP://example.org"}) {
        EXPECT_TRUE(SdlPlatform::IsWebUrl(ok)) << ok;
    }
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x", "https://a.org/x y",
                            "https://a.org/\n--flag", "ftp://a.org", ""}) {
        EXPECT_FALSE(SdlPlatform::IsWebUrl(bad)) << bad;
    }
    SdlPlatform platform("device-1");
    std::vector<std::string> log;
    platform.SetLogSink([&](const std::string& line) { log.push_back(line); });
    // A refused URL is not opened and leaves exactly one error line in the log.
    platform.OpenUrl("file:///etc/passwd");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("[Platform] ERROR", 0), 0u);
    EXPECT_EQ(platform.DeviceId(), "device-1");
    EXPECT_EQ(platform.GetPlatformKind(), PlatformKind::Desktop);
}

} // namespace
