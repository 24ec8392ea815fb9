// Speed of the achievement counting, which runs for every tap, block and gold credit, and of the any-complete
// test that the progression gate runs twice a second.
#include <benchmark/benchmark.h>

#include "achievements/MissionsManager.h"
#include "engine/core/World.h"
#include "progress/Progress.h"

namespace {

void BM_IncrementMission(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    // The kind found last in the list costs the most.
    const auto type = static_cast<MissionType>(state.range(0));
    for (auto _ : state) {
        MissionsManager::IncrementMission(type, 1);
    }
    benchmark::DoNotOptimize(Progress::game().Achievements.data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IncrementMission)
    ->Arg(static_cast<int>(MissionType::EarnCoins))
    ->Arg(static_cast<int>(MissionType::RecruitMercenaries));

void BM_AnyAchievementCollectable(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MissionsManager::AnyAchievementCollectable());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnyAchievementCollectable);

} // namespace
