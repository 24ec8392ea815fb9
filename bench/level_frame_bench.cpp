#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "mining/Apgreid.h"
#include "mining/PanelUpgrades.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"
#include "tutorial/TutorialProgress.h"

namespace {

// A quiet World: the funnel events of the levels passed would otherwise fill the output.
void Quiet(engine::World& world) {
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
}

// The late game with every hero bought, the hero panel open and two seconds played.
void SetUpLateGamePanelOpen(engine::World& world) {
    Quiet(world);
    auto& game = Progress::game();
    for (int p = 1; p <= Apgreid::HeroCount; ++p) {
        game.Upgrades[static_cast<std::size_t>(p)] = 150;
    }
    game.SetLevelValue(400);
    game.SetMoneyValue(1e60);
    TutorialProgress::FinishAll();
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
    world.Step(1.0f / 60.0f);
    PanelUpgrades::Find()->Show();
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
}

// Kept out of line so that callgrind can count the measured frames alone:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' level_frame_bench
//       --benchmark_filter=Fixed
// and divide the instructions by the iterations of the Fixed benchmark.
[[gnu::noinline]] void MeasuredFrame(engine::World& world) {
    world.Step(1.0f / 60.0f);
}

// One headless frame of the Level scene at 60 frames a second with every hero bought and the hero panel open:
// 41 figures swinging, automatic taps, the column, the read-outs, and the panel's 42 rows refreshing every 0.1 s.
void BM_LevelFrameAllHeroesPanelOpen(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    SetUpLateGamePanelOpen(world);
    auto& game = Progress::game();
    for (auto _ : state) {
        MeasuredFrame(world);
    }
    state.counters["level"] = game.LevelValue();
    std::vector<engine::Component*> live;
    world.Scenes().CollectComponents(live, true);
    state.counters["components"] = static_cast<double>(live.size());
}
// The same with the panel closed: the mining area and the main screen alone.
void BM_LevelFrameAllHeroesPanelClosed(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Quiet(world);
    auto& game = Progress::game();
    for (int p = 1; p <= Apgreid::HeroCount; ++p) {
        game.Upgrades[static_cast<std::size_t>(p)] = 150;
    }
    game.SetLevelValue(400);
    TutorialProgress::FinishAll();
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    std::vector<engine::Component*> live;
    world.Scenes().CollectComponents(live, true);
    state.counters["components"] = static_cast<double>(live.size());
}
BENCHMARK(BM_LevelFrameAllHeroesPanelClosed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameAllHeroesPanelOpen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The same frames at a fixed count, ten simulated seconds, for instruction counts under callgrind.
BENCHMARK(BM_LevelFrameAllHeroesPanelOpen)
    ->Name("BM_LevelFrameAllHeroesPanelOpenFixed")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

} // namespace
