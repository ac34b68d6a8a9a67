// Cost of one stuck-detection check on a 14-tube board (12 colours shuffled over 12 tubes, two
// empty): the controller's check after a pour that did not win, with the state map emptied
// before each check so that every successor is simulated and hashed, and the same check on a
// state already in the map (what repeating a position costs).
#include <benchmark/benchmark.h>

#include "BenchSim.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "support/RandomBoards.h"

namespace {

using Brimly::Sim::Simulator;

constexpr int kColours = 12;
constexpr int kEmpty = 2;
// A fixed seed, so every run measures the same board.
constexpr unsigned kSeed = 12345;

std::unique_ptr<Simulator> Start() {
    return StartBenchSim("stuck_bench",
                         Brimly::Support::RandomBoard(kColours, kEmpty, kSeed).ColorLists());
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
