// One frame of a busy interface (about 100 images and 40 texts) drawn by the software renderer at 540x960.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/sdl/SdlApp.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Fills rows without padding, four bytes to a pixel: red grows with x and green with y. The
// integer division stops short of full strength, so at w = 64 the last column gets 63 * 255 / 64 =
// 251.
std::vector<std::uint8_t> Gradient(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = 160;
            // A two-pixel rim is opaque and the inside slightly translucent, so one sprite holds
            // both kinds of pixel.
            p[3] = (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? 255 : 220;
        }
    }
    return px;
}

// Gives both anchors and the pivot the same point, so the whole scene is laid out by one
// convention, and returns the new object so that a component can be added in the same expression.
SceneObject& Place(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    auto& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    t.AnchorMin = t.AnchorMax = t.Pivot = {0.0f, 0.0f};
    t.AnchoredPosition = {x, y};
    t.SizeDelta = {w, h};
    return o;
}

// Comes to 101 images (the canvas, 12 blocks, 20 rows of four, 8 badges) and 48 texts (two to a
// row, 8 labels). Changing these counts makes timings incomparable with earlier runs.
void BuildBusyScene(World& world, SceneObject& root) {
    auto& atlas = world.State<SpriteAtlas>();
    atlas.Set("block", 64, 64, Gradient(64, 64));
    // Borders of 12 on a 48-pixel sprite leave a middle of 24 pixels each way.
    atlas.Set("panel", 48, 48, Gradient(48, 48), SliceBorder{12, 12, 12, 12});
    atlas.Set("icon", 32, 32, Gradient(32, 32));
    auto& canvas = Place(root, "Canvas", 0, 0, 1080, 1920);
    canvas.AddComponent<Image>().Color = {0.1f, 0.1f, 0.2f, 1.0f};
    // The block column and the hero rows: 12 blocks, 20 rows with a panel, an icon, a bar and two texts each.
    for (int i = 0; i < 12; ++i) {
        // Blocks are spaced by their own height, so they touch without overlapping; the last spans
        // 980 to 1060 and so reaches into the first two rows.
        Place(canvas, "Block" + std::to_string(i), 390, 100.0f + i * 80, 300, 80).AddComponent<Image>().SpriteName =
            "block";
    }
    for (int i = 0; i < 20; ++i) {
        auto& row = Place(canvas, "Apgreid_" + std::to_string(i), 20, 1000.0f + i * 44, 1040, 40);
        auto& panel = row.AddComponent<Image>();
        panel.SpriteName = "panel";
        panel.Type = ImageType::Sliced;
        Place(row, "Icon", 4, 4, 32, 32).AddComponent<Image>().SpriteName = "icon";
        auto& bar = Place(row, "Bar", 700, 8, 300, 24).AddComponent<Image>();
        bar.Type = ImageType::Filled;
        // Runs from empty in the first row to 0.95 in the last, so the bars differ in width.
        bar.FillAmount = 0.05f * i;
        // Has no sprite, only a translucent tint, and its rectangle encloses the whole bar.
        Place(row, "Frame", 690, 4, 320, 32).AddComponent<Image>().Color = {1, 1, 1, 0.2f};
        auto& name = Place(row, "TextName", 50, 0, 600, 40).AddComponent<Text>();
        name.SetText("Hero " + std::to_string(i + 1) + " <color=#FFD700>Lv " + std::to_string(10 * i) + "</color>");
        name.SetFontSize(30);
        name.Alignment = TextAlignment::MiddleLeft;
        auto& price = Place(row, "TextPrice", 700, 0, 300, 40).AddComponent<Text>();
        price.SetText(std::to_string(1000 + i * 37) + ".45K");
        price.SetFontSize(28);
    }
    for (int i = 0; i < 8; ++i) {
        Place(canvas, "Badge" + std::to_string(i), 20.0f + i * 130, 20, 120, 60).AddComponent<Image>().SpriteName =
            "icon";
    }
    // Mixes scripts and plain digits; with eight labels each string is used twice.
    const char* labels[] = {"日本語のテキスト", "한국어 텍스트", "DPS: 12.34M", "TAP: 5.67K"};
    for (int i = 0; i < 8; ++i) {
        auto& label = Place(canvas, "Label" + std::to_string(i), 20, 200.0f + i * 90, 360, 80).AddComponent<Text>();
        label.SetText(labels[i % 4]);
        label.SetFontSize(36);
    }
}

// Builds the draw list and rasterises it; `present` also shows the frame (a copy to the window).
void RenderFrame(benchmark::State& state, bool present) {
    // The last argument keeps a driver already set in the environment. Both must be set before the
    // app below starts SDL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    World world;
    WorldScope scope(world);
    world.Scenes().RegisterScene("Busy", [&](SceneObject& root) { BuildBusyScene(world, root); });
    world.Scenes().LoadSceneNow("Busy");
    SdlAppOptions options;
    options.SoftwareRenderer = true;
    options.Audio = false;
    // A frame cap would add waiting to the measured time.
    options.LimitFrameRate = false;
    SdlApp app(world, options);
    if (!app.Ok()) {
        // The benchmark library wants a return here, without entering the timed loop.
        state.SkipWithError(app.Error().c_str());
        return;
    }
    app.Render(); // fills the caches, as every frame after the first finds them
    for (auto _ : state) {
        app.Render();
        if (present) {
            app.Present();
        }
    }
    // Recorded after the loop, so that a change in time can be set against the amount drawn.
    state.counters["commands"] = static_cast<double>(app.LastDrawList().Commands.size());
}

void BM_RenderFrame(benchmark::State& state) {
    RenderFrame(state, false);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_RenderAndPresentFrame(benchmark::State& state) {
    RenderFrame(state, true);
}
BENCHMARK(BM_RenderAndPresentFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Measures the list alone: no SdlApp is made, so neither rasterising nor a window is in the
// figure.
void BM_BuildDrawList(benchmark::State& state) {
    World world;
    WorldScope scope(world);
    world.Scenes().RegisterScene("Busy", [&](SceneObject& root) { BuildBusyScene(world, root); });
    world.Scenes().LoadSceneNow("Busy");
    // One list serves all iterations, rather than a fresh one each time.
    DrawList list;
    for (auto _ : state) {
        DrawListBuilder::Build(world, list);
        // Keeps the compiler from dropping a build whose result is not otherwise used.
        benchmark::DoNotOptimize(list.Commands.data());
    }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
