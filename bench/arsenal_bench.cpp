#include <benchmark/benchmark.h>

#include <memory>

#include "art/ArsenalArt.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/random/Random.h"
#include "engine/ui/SpriteAtlas.h"
#include "progress/Progress.h"
#include "weapons/PortalRules.h"
#include "weapons/WeaponFactors.h"
#include "weapons/WeaponsManager.h"

namespace {

void Quiet(engine::World& world) {
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
}

// Ten portal draws on the record, fragments topped up between sets.
void BM_PortalTenDraws(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Quiet(world);
    auto& game = Progress::game();
    game.HasGivenOneFreeWeapon = true;
    for (auto _ : state) {
        game.WeaponFragments = PortalRules::PriceX10;
        benchmark::DoNotOptimize(PortalRules::DrawX10(game, world.GetRandom().Gameplay));
    }
}
BENCHMARK(BM_PortalTenDraws);

// The weapon part of the derived-factor rebuild, for the weapon with the most perks.
void BM_RecalculateWeapon(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Quiet(world);
    auto& game = Progress::game();
    WeaponsManager::FindRecord(game, "Leg_1")->IsBought = true;
    game.CurrentWeaponID = "Leg_1";
    for (auto _ : state) {
        WeaponsManager::RecalculateWeapon(game, WeaponFactors::Get());
        benchmark::DoNotOptimize(WeaponFactors::Get().TapDamage);
    }
}
BENCHMARK(BM_RecalculateWeapon);

// Drawing every weapon, character look and pickaxe at start.
void BM_ArsenalArt(benchmark::State& state) {
    for (auto _ : state) {
        engine::SpriteAtlas atlas;
        ArsenalArt::Generate(atlas);
        benchmark::DoNotOptimize(atlas.Count());
    }
}
BENCHMARK(BM_ArsenalArt)->Unit(benchmark::kMillisecond);

} // namespace
