#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "mining/Apgreid.h"
#include "mining/GameBuilder.h"
#include "mining/HeroPanelBuilder.h"
#include "mining/MineBuilder.h"
#include "mining/PanelUpgrades.h"
#include "progress/Progress.h"

namespace {

// A quiet World: the funnel events of the levels passed would otherwise fill the output.
void Quiet(engine::World& world) {
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
}

// The game scene's mining screens: the Game object, the mining area and the hero panel.
void BuildLevel(engine::SceneObject& root) {
    engine::SceneObject& canvas = root.CreateChild("Canvas");
    canvas.GetTransform().AnchorMin = {0.0f, 0.0f};
    canvas.GetTransform().AnchorMax = {1.0f, 1.0f};
    canvas.GetTransform().SizeDelta = {0.0f, 0.0f};
    GameBuilder::Build(root);
    MineBuilder::Build(canvas);
    HeroPanelBuilder::Build(canvas);
}

// One headless frame at 60 frames a second with every hero bought and the hero panel open: 41 figures
// swinging, automatic taps, the column, and the panel's 42 rows refreshing every 0.1 s.
void BM_LevelFrameAllHeroesPanelOpen(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Quiet(world);
    auto& game = Progress::game();
    for (int p = 1; p <= Apgreid::HeroCount; ++p) {
        game.Upgrades[static_cast<std::size_t>(p)] = 150;
    }
    game.SetLevelValue(400);
    game.SetMoneyValue(1e60);
    world.Scenes().RegisterScene("Level", BuildLevel);
    world.Scenes().LoadSceneNow("Level");
    world.Step(1.0f / 60.0f);
    PanelUpgrades::Find()->Show();
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.counters["level"] = game.LevelValue();
    std::vector<engine::Component*> live;
    world.Scenes().CollectComponents(live, true);
    state.counters["components"] = static_cast<double>(live.size());
}
// The same without the panel: what the mining area alone costs.
void BM_LevelFrameAllHeroesPanelClosed(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Quiet(world);
    auto& game = Progress::game();
    for (int p = 1; p <= Apgreid::HeroCount; ++p) {
        game.Upgrades[static_cast<std::size_t>(p)] = 150;
    }
    game.SetLevelValue(400);
    world.Scenes().RegisterScene("Level", BuildLevel);
    world.Scenes().LoadSceneNow("Level");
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

} // namespace
