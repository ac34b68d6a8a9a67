// Solver speed: a fixed set of seeded random levels (13 colours, 2 empty tubes) and the shipped
// level table, each solved in fast and in shortest mode; reports per-level median and totals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "solver/Solver.h"
#include "support/RandomBoards.h"

namespace {

using Colvane::Rules::Board;
using Colvane::Search::SolveMode;
using Colvane::Search::SolveOptions;
using Colvane::Search::Solver;

constexpr int kRandomLevels = 50;

const std::vector<Board>& RandomLevels() {
    static const std::vector<Board> levels = [] {
        std::vector<Board> v;
        for (int i = 0; i < kRandomLevels; ++i)
            v.push_back(Support::RandomBoard(13, 2, 1000u + static_cast<unsigned>(i)));
        return v;
    }();
    return levels;
}

// Reads the shipped table the way the game builds levels: non-empty slots in order, then
// empty tubes up to total_pipe; rows with total_pipe below 1 give no level.
const std::vector<Board>& ShippedLevels() {
    static const std::vector<Board> levels = [] {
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
    }();
    return levels;
}

void SolveAll(benchmark::State& state, const std::vector<Board>& levels, SolveMode mode) {
    if (levels.empty()) {
        state.SkipWithError("no levels");
        return;
    }
    SolveOptions options;
    options.mode = mode;
    std::vector<double> ms;
    double nodes = 0;
    double length = 0;
    double optimal = 0;
    double solved = 0;
    for (auto _ : state) {
        for (const Board& b : levels) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto r = Solver::Solve(b, options);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(r.length);
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            nodes += static_cast<double>(r.nodes);
            length += r.solvable ? r.length : 0;
            optimal += r.optimal ? 1 : 0;
            solved += r.solvable ? 1 : 0;
        }
    }
    const double runs = static_cast<double>(ms.size());
    std::vector<double> sorted = ms;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                     sorted.end());
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    double total = 0;
    for (double x : ms) total += x;
    state.counters["total_ms"] = total / (runs / static_cast<double>(levels.size()));
    state.counters["nodes"] = nodes / runs;
    state.counters["moves"] = solved > 0 ? length / solved : 0;
    state.counters["solved"] = solved / runs;
    state.counters["optimal"] = optimal / runs;
}

void BM_RandomFast(benchmark::State& s) {
    SolveAll(s, RandomLevels(), SolveMode::Fast);
}
void BM_RandomShortest(benchmark::State& s) {
    SolveAll(s, RandomLevels(), SolveMode::Shortest);
}
void BM_ShippedFast(benchmark::State& s) {
    SolveAll(s, ShippedLevels(), SolveMode::Fast);
}
void BM_ShippedShortest(benchmark::State& s) {
    SolveAll(s, ShippedLevels(), SolveMode::Shortest);
}

}  // namespace

BENCHMARK(BM_RandomFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomShortest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedShortest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
