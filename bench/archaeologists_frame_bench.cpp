#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "mining/Apgreid.h"
#include "prestige/ArchaeologistRules.h"
#include "prestige/PanelPrestigeUpgrades.h"
#include "prestige/PrestigeUpgradesMultState.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"

namespace {

// One headless frame of the Level scene with all fifteen archaeologists hired and their list open, every hero
// bought: the list re-evaluates and refreshes its rows every 0.1 s. The argument is the buy mode: in max each
// row sums up to 2000 level prices to find what the banked points pay for.
void BM_LevelFrameArchaeologistsListOpen(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
    auto& game = Progress::game();
    for (int p = 1; p <= Apgreid::HeroCount; ++p) {
        game.Upgrades[static_cast<std::size_t>(p)] = 150;
    }
    for (int k = 0; k < ArchaeologistRules::KindCount; ++k) {
        const auto kind = static_cast<PrestigeUpgradeType>(k);
        if (ArchaeologistRules::IsHireable(kind)) {
            game.UpgradesPrestige[static_cast<std::size_t>(k)] =
                kind == PrestigeUpgradeType::StartingGoldAfterPrestige ? 5 : 40;
        }
    }
    game.SetPrestigePointsValue(state.range(0) == 1 ? 1e300 : 1e6);
    game.SetLevelValue(400);
    PrestigeUpgradesMultState::Get().Type = state.range(0) == 1 ? MultType::max : MultType::x1;
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
    world.Step(1.0f / 60.0f);
    PanelPrestigeUpgrades::Find()->Object().SetActive(true);
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.counters["rows"] = static_cast<double>(PanelPrestigeUpgrades::Find()->RowKinds().size());
}
// 0: x1 mode; 1: max mode with points for 2000 levels of every row.
BENCHMARK(BM_LevelFrameArchaeologistsListOpen)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
