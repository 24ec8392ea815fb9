// Speed of the block hit points, computed for every block that enters the column and for every re-set-up.
#include <benchmark/benchmark.h>

#include "mining/GameSettings.h"

namespace {

void BM_GetBlockHp(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameSettings::GetBlockHp(level));
    }
    state.SetItemsProcessed(state.iterations());
}

// Level 1 stays on the first curve, 500 on the second, and 10,000 (zone 2000) walks the third curve's steps.
BENCHMARK(BM_GetBlockHp)->Arg(1)->Arg(500)->Arg(10000);

} // namespace
