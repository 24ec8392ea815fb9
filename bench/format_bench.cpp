// Speed of the number notation that every read-out on screen goes through several times a second.
#include <array>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/text/NumberFormat.h"
#include "hud/UI.h"

namespace {

// From a handful of gold to the largest finite double, with mantissas that need rounding.
constexpr std::array<double, 12> Magnitudes{7.0,     999.99,   1234.5,   987654.3, 1234567.0, 9.87654321e12,
                                            4.56e17, 1.234e45, 6.789e93, 3.21e150, 1.5e250,   1.7e308};

void Run(benchmark::State& state, UI::Notation notation, const char* culture) {
    engine::World world;
    engine::WorldScope scope(world);
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetCultureName(culture);
    world.SetPlatform(std::move(platform));
    UI::SetCurrentNotation(notation);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UI::FormatNumber(Magnitudes[i], notation));
        i = (i + 1) % Magnitudes.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatNumber_Simple(benchmark::State& state) {
    Run(state, UI::Notation::Simple, "en-US");
}
void BM_FormatNumber_Scientific(benchmark::State& state) {
    Run(state, UI::Notation::Scientific, "en-US");
}
void BM_FormatNumber_Simple_CommaCulture(benchmark::State& state) {
    Run(state, UI::Notation::Simple, "de-DE");
}

// The two-decimal fixed-point step alone, on the mantissas the notation produces.
void BM_FormatFixed_TwoDecimals(benchmark::State& state) {
    constexpr std::array<double, 6> mantissas{1.2345, 987.654321, 9.99999, 123.456, 1.0, 45.6};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::FormatFixed(mantissas[i], 2));
        i = (i + 1) % mantissas.size();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_FormatNumber_Simple);
BENCHMARK(BM_FormatNumber_Scientific);
BENCHMARK(BM_FormatNumber_Simple_CommaCulture);
BENCHMARK(BM_FormatFixed_TwoDecimals);

BENCHMARK_MAIN();
