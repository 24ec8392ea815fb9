#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "scenes/AutomationRunner.h"

namespace {

// How much faster than real time the automation runner plays: a game left to dig by itself with a few heroes
// bought, one simulated second (60 frames) per iteration. The "speedup" counter is simulated seconds per wall
// second.
void BM_HeadlessIdleSpeedup(benchmark::State& state) {
    std::ostringstream out;
    AutomationRunner runner(
        [](std::string&) {
            auto world = std::make_unique<engine::World>();
            world->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
            return world;
        },
        out);
    std::string error;
    for (const char* line :
         {"seed 11", "tutorial done", "launch", "wait 20", "press ButtonUpgrades", "press Apgreid_2/ButtonUpgrade",
          "press Apgreid_3/ButtonUpgrade", "press ButtonUpgrades", "wait 60"}) {
        if (!runner.Execute(line, error) && std::string(line).rfind("press Apgreid", 0) != 0) {
            state.SkipWithError(("setting up: " + error).c_str());
            return;
        }
    }
    const double startSimulated = runner.SimulatedSeconds();
    for (auto _ : state) {
        runner.Execute("wait 1", error);
    }
    state.counters["speedup"] =
        benchmark::Counter(runner.SimulatedSeconds() - startSimulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessIdleSpeedup)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
