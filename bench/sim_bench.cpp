// Frames per second of the sim in process: a level of 12 tubes with six pours in flight at
// once, stepped a frame at a time the way `wait` and `settle` step it, and the same level at
// rest for comparison, and what a sleeping front end asks of that resting scene. The taps that
// start each round of pours are not timed.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "BenchSim.h"
#include "app/sim/Simulator.h"
#include "rules/Board.h"

namespace {

using Brimly::Sim::Button;
using Brimly::Sim::Simulator;

// Six colours, each split over two tubes of two layers: every pair can pour at once.
constexpr int kColours = 6;

std::unique_ptr<Simulator> Start() {
    Brimly::Support::Level level;
    for (int c = 0; c < kColours; ++c)
        for (int half = 0; half < 2; ++half) level.push_back({c, c});
    return StartBenchSim("sim_bench", level);
}

// Starts legal pours between tubes that no other pour uses; answers how many.
int StartPours(Simulator& sim) {
    const auto board = Colvane::Rules::Board::FromColorLists(sim.Tubes());
    std::set<int> used;
    int started = 0;
    for (int from = 0; from < board.TubeCount(); ++from) {
        for (int to = 0; to < board.TubeCount(); ++to) {
            if (used.count(from) || used.count(to) || !board.CanPour(from, to)) continue;
            sim.Tap(from);
            sim.Tap(to);
            used.insert(from);
            used.insert(to);
            ++started;
        }
    }
    return started;
}

void BM_SimPoursInFlight(benchmark::State& state) {
    auto sim = Start();
    if (!sim) {
        state.SkipWithError("the sim did not start");
        return;
    }
    int pours = StartPours(*sim);
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (sim->Settled()) {
            state.PauseTiming();
            sim->Press(Button::Reset);
            pours = StartPours(*sim);
            state.ResumeTiming();
        }
        sim->StepFrame();
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["pours"] = pours;
    state.counters["tubes"] = sim->TubeCount();
}
BENCHMARK(BM_SimPoursInFlight)->Unit(benchmark::kMicrosecond);

void BM_SimAtRest(benchmark::State& state) {
    auto sim = Start();
    if (!sim) {
        state.SkipWithError("the sim did not start");
        return;
    }
    std::int64_t idle = 0;
    for (auto _ : state) {
        sim->StepFrame();
        idle += !sim->host().engine().lastFrameActive();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["idle"] = static_cast<double>(idle) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimAtRest)->Unit(benchmark::kMicrosecond);

// The question a front end asks before it sleeps: when is work due next?
void BM_SimDueAtRest(benchmark::State& state) {
    auto sim = Start();
    if (!sim) {
        state.SkipWithError("the sim did not start");
        return;
    }
    Engine& engine = sim->host().engine();
    for (int i = 0; i < 600 && engine.SecondsUntilDue() != Engine::kNever; ++i) sim->StepFrame();
    double due = 0.0;
    for (auto _ : state) benchmark::DoNotOptimize(due = engine.SecondsUntilDue());
    state.counters["never"] = due == Engine::kNever;
}
BENCHMARK(BM_SimDueAtRest)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
