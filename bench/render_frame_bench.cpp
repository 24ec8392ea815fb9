#include <benchmark/benchmark.h>

// Drawing needs the SDL front end; a build whose benchmarks do not link it times nothing here.
#if __has_include(<SDL.h>)

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Reachability.h"
#include "engine/sdl/SdlApp.h"
#include "mining/Apgreid.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"
#include "tutorial/TutorialProgress.h"

namespace {

void UseOffscreenWithoutADisplay() {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

engine::SdlAppOptions BenchOptions() {
    engine::SdlAppOptions options;
    options.SoftwareRenderer = true;
    options.Audio = false;
    options.LimitFrameRate = false;
    return options;
}

// A mid-game record in the game scene: ten heroes at level 50 on level 120, the lessons done, logs off, the
// network on or off.
void LoadMidGameScene(engine::World& world, bool online) {
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
    world.SetReachability(std::make_unique<engine::FixedReachability>(online));
    auto& game = Progress::game();
    for (int p = 1; p <= 10; ++p) {
        game.Upgrades[static_cast<std::size_t>(p)] = 50;
    }
    game.SetLevelValue(120);
    TutorialProgress::FinishAll();
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
}

// Frames played, drawn and presented, so that the window's caches are warm before the timing starts.
void DrawFrames(engine::World& world, engine::SdlApp& app, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step(1.0f / 60.0f);
        app.Render();
        app.Present();
    }
}

// The floor every frame pays on this machine: clearing the 540x960 window and presenting it, nothing drawn.
void BM_ClearAndPresent540x960(benchmark::State& state) {
    UseOffscreenWithoutADisplay();
    engine::World world;
    engine::WorldScope scope(world);
    engine::SdlApp app(world, BenchOptions());
    if (!app.Ok()) {
        state.SkipWithError(app.Error().c_str());
        return;
    }
    SDL_Renderer* renderer = SDL_GetRenderer(app.Window());
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
}
BENCHMARK(BM_ClearAndPresent540x960)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One frame of the game scene drawn by the software renderer into a 540x960 window (offscreen when there is no
// display) and presented, so that SDL's queued commands are really executed: the draw list built from the scene,
// every command drawn, the frame shown. A mid-game scene: ten heroes swinging, automatic taps with their numbers,
// the read-outs. The argument is how many frames were played offline first (the network off).
void BM_RenderLevelFrame540x960(benchmark::State& state) {
    UseOffscreenWithoutADisplay();
    engine::World world;
    engine::WorldScope scope(world);
    LoadMidGameScene(world, state.range(0) == 0);
    auto& game = Progress::game();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        world.Step(1.0f / 60.0f);
    }
    engine::SdlApp app(world, BenchOptions());
    if (!app.Ok()) {
        state.SkipWithError(app.Error().c_str());
        return;
    }
    DrawFrames(world, app, 60);
    for (auto _ : state) {
        app.Render();
        app.Present();
        state.PauseTiming();
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["commands"] = static_cast<double>(app.LastDrawList().Commands.size());
    state.counters["cached"] = static_cast<double>(app.Renderer().BackdropCommands());
    // The share of the window the last frame drew again, and the commands it skipped as hidden.
    state.counters["redrawn_pct"] = static_cast<double>(app.Renderer().RedrawnPixels()) / (540.0 * 960.0) * 100.0;
    state.counters["hidden"] = static_cast<double>(app.Renderer().HiddenCommands());
    // Memory the window's copies keep in pixels besides their textures.
    state.counters["kept_copy_kb"] = static_cast<double>(app.Renderer().KeptCopyBytes()) / 1024.0;
    state.counters["routines"] = static_cast<double>(world.GetScheduler().Count());
    state.counters["level"] = game.LevelValue();
}
BENCHMARK(BM_RenderLevelFrame540x960)->Arg(0)->Arg(30000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The mid-game scene playing on its own for 20 seconds of game time from a fresh start, every frame drawn and
// presented as the game shows it: the honest average over play. Blocks break every few seconds and the column then
// scrolls for a moment; the rest of the time the heroes swing and the numbers rise over a still column. Reports the
// mean frame, the mean of the frames where the column scrolled (most of the window drawn again, or moved as it was
// kept) and of the others, and the share of frames that scrolled.
void BM_PlayLevel540x960(benchmark::State& state) {
    UseOffscreenWithoutADisplay();
    constexpr int Frames = 20 * 60;
    double all = 0;
    double scrolling = 0;
    double settled = 0;
    std::int64_t scrollingFrames = 0;
    std::int64_t frames = 0;
    double redrawnPixels = 0;
    double scrolledPixels = 0;
    double textRenders = 0;
    double layerBuilds = 0;
    // Each run plays the very same frames, so the best time of each frame over the runs leaves out the moments the
    // machine gave the core to something else: a steadier figure to compare changes by on a busy machine.
    std::vector<double> best(Frames, 1e30);
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        engine::WorldScope scope(world);
        LoadMidGameScene(world, true);
        engine::SdlApp app(world, BenchOptions());
        if (!app.Ok()) {
            state.SkipWithError(app.Error().c_str());
            return;
        }
        DrawFrames(world, app, 60);
        const std::uint64_t rendersBefore = app.Renderer().Texts().Renders();
        const std::uint64_t buildsBefore = app.Renderer().BackdropBuilds();
        double total = 0;
        for (int i = 0; i < Frames; ++i) {
            world.Step(1.0f / 60.0f);
            const std::uint64_t start = SDL_GetPerformanceCounter();
            app.Render();
            app.Present();
            const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                              static_cast<double>(SDL_GetPerformanceFrequency());
            total += ms;
            best[static_cast<std::size_t>(i)] = std::min(best[static_cast<std::size_t>(i)], ms);
            redrawnPixels += static_cast<double>(app.Renderer().RedrawnPixels());
            scrolledPixels += static_cast<double>(app.Renderer().ScrolledPixels());
            if (app.Renderer().RedrawnPixels() > 540 * 960 / 2 || app.Renderer().ScrolledPixels() > 0) {
                scrolling += ms;
                ++scrollingFrames;
            } else {
                settled += ms;
            }
        }
        textRenders += static_cast<double>(app.Renderer().Texts().Renders() - rendersBefore);
        layerBuilds += static_cast<double>(app.Renderer().BackdropBuilds() - buildsBefore);
        all += total;
        frames += Frames;
        state.SetIterationTime(total / 1000.0 / Frames);
        state.ResumeTiming();
    }
    state.counters["mean_ms"] = frames > 0 ? all / static_cast<double>(frames) : 0.0;
    state.counters["best_ms"] = frames > 0 ? std::accumulate(best.begin(), best.end(), 0.0) / Frames : 0.0;
    state.counters["scrolling_ms"] = scrollingFrames > 0 ? scrolling / static_cast<double>(scrollingFrames) : 0.0;
    state.counters["settled_ms"] =
        frames > scrollingFrames ? settled / static_cast<double>(frames - scrollingFrames) : 0.0;
    // The mean shares of the window drawn again and moved as it was kept.
    state.counters["redrawn_pct"] =
        frames > 0 ? redrawnPixels / static_cast<double>(frames) / (540.0 * 960.0) * 100.0 : 0.0;
    state.counters["moved_pct"] =
        frames > 0 ? scrolledPixels / static_cast<double>(frames) / (540.0 * 960.0) * 100.0 : 0.0;
    // Layers of still quads drawn afresh, each frame.
    state.counters["layer_builds"] = frames > 0 ? layerBuilds / static_cast<double>(frames) : 0.0;
    // Pieces of text laid out by the font afresh (a number that changed), each frame.
    state.counters["text_renders"] = frames > 0 ? textRenders / static_cast<double>(frames) : 0.0;
    state.counters["scrolling_pct"] =
        frames > 0 ? static_cast<double>(scrollingFrames) / static_cast<double>(frames) * 100.0 : 0.0;
}
BENCHMARK(BM_PlayLevel540x960)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same scene held still: the draw list built and compared with the last frame's, nothing drawn again; the
// frame is presented all the same here (the game itself would not present it).
void BM_RenderStillLevelFrame540x960(benchmark::State& state) {
    UseOffscreenWithoutADisplay();
    engine::World world;
    engine::WorldScope scope(world);
    LoadMidGameScene(world, true);
    engine::SdlApp app(world, BenchOptions());
    if (!app.Ok()) {
        state.SkipWithError(app.Error().c_str());
        return;
    }
    DrawFrames(world, app, 60);
    for (auto _ : state) {
        app.Render();
        app.Present();
    }
    state.counters["redrawn_pct"] = static_cast<double>(app.Renderer().RedrawnPixels()) / (540.0 * 960.0) * 100.0;
}
BENCHMARK(BM_RenderStillLevelFrame540x960)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The share of one core the window build uses in the main screen at rest, shown and then hidden, with the frame
// cap and the frame limiter as the game runs them (three seconds of real frames each).
void BM_WindowCpuShareAtRest(benchmark::State& state) {
    UseOffscreenWithoutADisplay();
    engine::World world;
    engine::WorldScope scope(world);
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
    engine::SdlAppOptions options = BenchOptions();
    options.LimitFrameRate = true;
    engine::SdlApp app(world, options);
    if (!app.Ok()) {
        state.SkipWithError(app.Error().c_str());
        return;
    }
    const bool hidden = state.range(0) != 0;
    if (hidden) {
        SDL_HideWindow(app.Window());
    }
    double cpu = 0;
    double wall = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::clock_t cpuStart = std::clock();
        const std::uint64_t wallStart = SDL_GetPerformanceCounter();
        const std::int64_t frameStart = world.Time().FrameCount;
        while (static_cast<double>(SDL_GetPerformanceCounter() - wallStart) / SDL_GetPerformanceFrequency() < 3.0) {
            app.RunFrame();
        }
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        wall += static_cast<double>(SDL_GetPerformanceCounter() - wallStart) / SDL_GetPerformanceFrequency();
        frames += world.Time().FrameCount - frameStart;
    }
    state.counters["cpu_share_pct"] = wall > 0 ? cpu / wall * 100.0 : 0.0;
    state.counters["steps_per_s"] = wall > 0 ? static_cast<double>(frames) / wall : 0.0;
    state.counters["presented"] = static_cast<double>(app.PresentedFrames());
}
BENCHMARK(BM_WindowCpuShareAtRest)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// The game's own work in a frame after a long offline game, without drawing: what piles up would show here.
void BM_LevelStepAfterOfflineFrames(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
    world.SetReachability(std::make_unique<engine::FixedReachability>(false));
    auto& game = Progress::game();
    for (int p = 1; p <= 10; ++p) {
        game.Upgrades[static_cast<std::size_t>(p)] = 50;
    }
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.counters["routines"] = static_cast<double>(world.GetScheduler().Count());
    state.counters["level"] = game.LevelValue();
}
BENCHMARK(BM_LevelStepAfterOfflineFrames)->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond);

} // namespace

#else

namespace {

void BM_RenderLevelFrame540x960(benchmark::State& state) {
    state.SkipWithError("this build links the benchmarks without the SDL front end");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_RenderLevelFrame540x960);

} // namespace

#endif
