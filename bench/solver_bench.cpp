// Solver speed and memory per class of level: seeded random deals of 6, 9, 12, 13 and 20
// colours with two empty tubes, 12 and 13 colours with one (mostly unsolvable, so these time
// the proofs), and the shipped level table; each class solved in fast and in shortest mode.
// One benchmark per class and mode; the counters give the per-level median, mean and largest
// time (processor time, tables warm as in a game that asks again and again), the largest heap
// one solve takes from cold tables, and what was solved and proven.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "solver/Solver.h"
#include "support/RandomBoards.h"

// Heap in use, and its peak since the last reset, counted by the global allocation functions.
namespace {
std::atomic<long long> heapNow{0};
std::atomic<long long> heapPeak{0};

void* Allocate(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    const long long now = heapNow += static_cast<long long>(malloc_usable_size(p));
    long long peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}
void Release(void* p) noexcept {
    if (p == nullptr) return;
    heapNow -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace {

using Colvane::Rules::Board;
using Colvane::Search::SolveMode;
using Colvane::Search::SolveOptions;
using Colvane::Search::Solver;

constexpr int kRandomLevels = 50;
constexpr unsigned kFirstSeed = 1000;

std::vector<Board> RandomLevels(int colors, int empty) {
    std::vector<Board> v;
    for (int i = 0; i < kRandomLevels; ++i)
        v.push_back(
            Brimly::Support::RandomBoard(colors, empty, kFirstSeed + static_cast<unsigned>(i)));
    return v;
}

// Reads the shipped table the way the game builds levels: non-empty slots in order, then
// empty tubes up to total_pipe; rows with total_pipe below 1 give no level.
std::vector<Board> ShippedLevels() {
    std::vector<Board> v;
    std::ifstream in(std::string(BRIMLY_SOURCE_DIR) + "/assets/levels.json");
    const auto rows = nlohmann::json::parse(in, nullptr, false);
    if (!rows.is_array()) return v;
    for (const auto& row : rows) {
        auto field = [&](const std::string& k, int def) {
            const auto it = row.find(k);
            return it != row.end() && it->is_number_integer() ? it->get<int>() : def;
        };
        const int total = field("total_pipe", 0);
        if (total < 1) continue;
        std::vector<std::vector<int>> lists;
        for (int t = 1; t <= 13; ++t) {
            std::vector<int> tube;
            for (int l = 1; l <= 4; ++l) {
                const int c = field("pipe_" + std::to_string(t) + "_" + std::to_string(l), -1);
                if (c >= 0) tube.push_back(c);
            }
            if (!tube.empty()) lists.push_back(tube);
        }
        while (static_cast<int>(lists.size()) < total) lists.emplace_back();
        v.push_back(Board::FromColorLists(lists));
    }
    return v;
}

// Processor time of this thread in ms: on a machine shared with other work, a solve is not
// charged for the time the scheduler gave to someone else. Reading this clock costs about a
// microsecond here, so a solve is charged the smaller of this and the wall time between two
// readings of the steady clock (about 30 ns): the wall time unless the scheduler took the
// processor away in between, and then the processor time.
double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// A level's time is its median over the iterations, so that a moment the machine gave to
// another program does not count as the level's; the set's median, mean and largest are taken
// over those.
void SolveAll(benchmark::State& state, const std::vector<Board>& levels, SolveMode mode) {
    if (levels.empty()) {
        state.SkipWithError("no levels");
        return;
    }
    SolveOptions options;
    options.mode = mode;
    // Memory first, each level from cold tables: the searches keep theirs between calls.
    double peakBytes = 0;
    for (const Board& b : levels) {
        Solver::ReleaseMemory();
        const long long before = heapNow.load();
        heapPeak = before;
        benchmark::DoNotOptimize(Solver::Solve(b, options).length);
        peakBytes = std::max(peakBytes, static_cast<double>(heapPeak.load() - before));
    }
    std::vector<std::vector<double>> ms(levels.size());
    double nodes = 0;
    double length = 0;
    double optimal = 0;
    double solved = 0;
    double unsolvable = 0;
    double runs = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const double c0 = ThreadMs();
            const auto w0 = std::chrono::steady_clock::now();
            const auto r = Solver::Solve(levels[i], options);
            const auto w1 = std::chrono::steady_clock::now();
            const double c1 = ThreadMs();
            benchmark::DoNotOptimize(r.length);
            ms[i].push_back(
                std::min(c1 - c0, std::chrono::duration<double, std::milli>(w1 - w0).count()));
            nodes += static_cast<double>(r.nodes);
            length += r.solvable ? r.length : 0;
            optimal += r.optimal ? 1 : 0;
            solved += r.solvable ? 1 : 0;
            unsolvable += !r.solvable && r.decided ? 1 : 0;
            ++runs;
        }
    }
    std::vector<double> perLevel;
    for (const auto& times : ms) perLevel.push_back(Median(times));
    double total = 0;
    for (double x : perLevel) total += x;
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["median_ms"] = Median(perLevel);
    state.counters["mean_ms"] = total / static_cast<double>(perLevel.size());
    state.counters["max_ms"] = *std::max_element(perLevel.begin(), perLevel.end());
    state.counters["peak_kb"] = peakBytes / 1024;
    state.counters["nodes"] = nodes / runs;
    state.counters["moves"] = solved > 0 ? length / solved : 0;
    state.counters["solved"] = solved / runs;
    state.counters["unsolvable"] = unsolvable / runs;
    state.counters["optimal"] = optimal / runs;
}

struct LevelClass {
    const char* name;
    std::vector<Board> (*make)();
};

const LevelClass kClasses[] = {
    {"6+2", [] { return RandomLevels(6, 2); }},   {"9+2", [] { return RandomLevels(9, 2); }},
    {"12+2", [] { return RandomLevels(12, 2); }}, {"13+2", [] { return RandomLevels(13, 2); }},
    {"20+2", [] { return RandomLevels(20, 2); }}, {"12+1", [] { return RandomLevels(12, 1); }},
    {"13+1", [] { return RandomLevels(13, 1); }}, {"shipped", ShippedLevels},
};

struct ModeName {
    const char* name;
    SolveMode mode;
};

const ModeName kModes[] = {{"Fast", SolveMode::Fast}, {"Shortest", SolveMode::Shortest}};

// The levels of class `ci`, made on first use so that a filtered run makes only its own.
const std::vector<Board>& Levels(std::size_t ci) {
    static std::vector<std::vector<Board>> made(std::size(kClasses));
    if (made[ci].empty()) made[ci] = kClasses[ci].make();
    return made[ci];
}

// Benchmarks named mode/class, e.g. "Shortest/13+2"; --benchmark_filter picks rows.
void RegisterAll() {
    for (const ModeName& m : kModes) {
        for (std::size_t ci = 0; ci < std::size(kClasses); ++ci) {
            const SolveMode mode = m.mode;
            benchmark::RegisterBenchmark(
                (std::string(m.name) + "/" + kClasses[ci].name).c_str(),
                [mode, ci](benchmark::State& s) { SolveAll(s, Levels(ci), mode); })
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
