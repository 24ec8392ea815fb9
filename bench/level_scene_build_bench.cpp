#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"
#include "tutorial/TutorialProgress.h"

namespace {

void Quiet(engine::World& world) {
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
}

// Building the Level scene and running its first frame, as an evacuation does: the old scene is torn down, every
// object and panel is built again and the start steps run from the record.
void BM_LevelSceneReload(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Quiet(world);
    Progress::game().SetLevelValue(400);
    TutorialProgress::FinishAll();
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        world.Scenes().LoadSceneNow(LevelScene::Name);
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelSceneReload)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A first start: a fresh World, the record created from an empty store, then the scene and its first frame.
void BM_LevelSceneFirstBuild(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        engine::WorldScope scope(world);
        Quiet(world);
        TutorialProgress::FinishAll();
        LevelScene::RegisterScenes(world);
        world.Scenes().LoadSceneNow(LevelScene::Name);
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelSceneFirstBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
