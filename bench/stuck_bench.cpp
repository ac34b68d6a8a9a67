// Cost of one stuck-detection check on a 14-tube board (12 colours shuffled over 12 tubes, two
// empty): the controller's check after a pour that did not win, with the state map emptied
// before each check so that every successor is simulated and hashed, and the same check on a
// state already in the map (what repeating a position costs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchSim.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"

namespace {

using Brimly::Sim::Simulator;

constexpr int kColours = 12;
constexpr int kEmpty = 2;

// A fixed shuffle (a small linear congruential walk), so every run measures the same board.
LevelDataSave Board14() {
    std::vector<int> layers;
    for (int c = 0; c < kColours; ++c) layers.insert(layers.end(), 4, c);
    std::uint32_t x = 12345;
    for (std::size_t i = layers.size() - 1; i > 0; --i) {
        x = x * 1664525u + 1013904223u;
        std::swap(layers[i], layers[x % (i + 1)]);
    }
    LevelDataSave level;
    for (int t = 0; t < kColours; ++t)
        level.colorConfigs.push_back({{layers.begin() + 4 * t, layers.begin() + 4 * t + 4}});
    for (int e = 0; e < kEmpty; ++e) level.colorConfigs.push_back({});
    return level;
}

std::unique_ptr<Simulator> Start() {
    return StartBenchSim("stuck_bench", Board14());
}

void BM_StuckCheckNewState(benchmark::State& state) {
    auto sim = Start();
    if (!sim) {
        state.SkipWithError("the sim did not start");
        return;
    }
    auto& gameplay = sim->gameplay();
    for (auto _ : state) {
        gameplay.stateDic.Clear();
        gameplay.CheckWin();
    }
    state.counters["tubes"] = sim->TubeCount();
    state.counters["successors"] =
        static_cast<double>(gameplay.stateDic.At(gameplay.GetCurrentStateHash()).size());
}
BENCHMARK(BM_StuckCheckNewState)->Unit(benchmark::kMicrosecond);

void BM_StuckCheckKnownState(benchmark::State& state) {
    auto sim = Start();
    if (!sim) {
        state.SkipWithError("the sim did not start");
        return;
    }
    auto& gameplay = sim->gameplay();
    gameplay.CheckWin();
    for (auto _ : state) gameplay.CheckWin();
    state.counters["tubes"] = sim->TubeCount();
}
BENCHMARK(BM_StuckCheckKnownState)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
