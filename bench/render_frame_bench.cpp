#include <benchmark/benchmark.h>

// Drawing needs the SDL front end; a build whose benchmarks do not link it times nothing here.
#if __has_include(<SDL.h>)

#include <cstdlib>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/sdl/SdlApp.h"
#include "mining/Apgreid.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"
#include "tutorial/TutorialProgress.h"

namespace {

// One frame of the game scene drawn by the software renderer into a 540x960 window (offscreen when there is no
// display): the draw list built from the scene and every command executed. A mid-game scene: ten heroes
// swinging, automatic taps with their numbers, the read-outs.
void BM_RenderLevelFrame540x960(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::World world;
    engine::WorldScope scope(world);
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
    auto& game = Progress::game();
    for (int p = 1; p <= 10; ++p) {
        game.Upgrades[static_cast<std::size_t>(p)] = 50;
    }
    game.SetLevelValue(120);
    TutorialProgress::FinishAll();
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
    engine::SdlAppOptions options;
    options.SoftwareRenderer = true;
    options.Audio = false;
    options.LimitFrameRate = false;
    engine::SdlApp app(world, options);
    if (!app.Ok()) {
        state.SkipWithError(app.Error().c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0f / 60.0f);
        app.Render();
    }
    for (auto _ : state) {
        app.Render();
        state.PauseTiming();
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["commands"] = static_cast<double>(app.LastDrawList().Commands.size());
}
BENCHMARK(BM_RenderLevelFrame540x960)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
