// Solver speed per class of level: seeded random deals (6, 9, 12, 13 and 20 colours with two
// empty tubes, 50 each) and the shipped level table, each solved in fast and in shortest mode.
// Each level is timed on its own, the search call alone; a level's time is its median over the
// iterations, and each row reports the median, mean and largest of those over its set.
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
using Colvane::Search::SolveResult;

constexpr int kRandomLevels = 50;
constexpr unsigned kFirstSeed = 1000;

struct RandomClass {
    int colors;
    int empty;
};

// The classes the solver is measured on; a new class is one more row.
constexpr RandomClass kClasses[] = {{6, 2}, {9, 2}, {12, 2}, {13, 2}, {20, 2}};

struct ModeRow {
    const char* name;
    SolveMode mode;
};

constexpr ModeRow kModes[] = {{"fast", SolveMode::Fast}, {"shortest", SolveMode::Shortest}};

std::vector<Board> RandomLevels(const RandomClass& c) {
    std::vector<Board> v;
    for (int i = 0; i < kRandomLevels; ++i)
        v.push_back(Support::RandomBoard(c.colors, c.empty, kFirstSeed + static_cast<unsigned>(i)));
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

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Times each level per iteration; the counters describe the levels, not the iterations.
void SolveAll(benchmark::State& state, const std::vector<Board>& levels, SolveMode mode) {
    if (levels.empty()) {
        state.SkipWithError("no levels");
        return;
    }
    SolveOptions options;
    options.mode = mode;
    std::vector<std::vector<double>> ms(levels.size());
    std::vector<SolveResult> last(levels.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            last[i] = Solver::Solve(levels[i], options);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(last[i].length);
            ms[i].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    std::vector<double> perLevel;
    double nodes = 0;
    double length = 0;
    double optimal = 0;
    double solved = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        perLevel.push_back(Median(ms[i]));
        nodes += static_cast<double>(last[i].nodes);
        length += last[i].solvable ? last[i].length : 0;
        optimal += last[i].optimal ? 1 : 0;
        solved += last[i].solvable ? 1 : 0;
    }
    double total = 0;
    for (double x : perLevel) total += x;
    const auto count = static_cast<double>(levels.size());
    state.counters["levels"] = count;
    state.counters["median_ms"] = Median(perLevel);
    state.counters["mean_ms"] = total / count;
    state.counters["max_ms"] = *std::max_element(perLevel.begin(), perLevel.end());
    state.counters["nodes"] = nodes / count;
    state.counters["moves"] = solved > 0 ? length / solved : 0;
    state.counters["solved"] = solved / count;
    state.counters["optimal"] = optimal / count;
}

void Register(const std::string& name, std::vector<Board> levels, const ModeRow& m) {
    benchmark::RegisterBenchmark((name + "/" + m.name).c_str(),
                                 [levels = std::move(levels), mode = m.mode](benchmark::State& s) {
                                     SolveAll(s, levels, mode);
                                 })
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    for (const ModeRow& m : kModes) {
        for (const RandomClass& c : kClasses)
            Register("Random/" + std::to_string(c.colors) + "+" + std::to_string(c.empty),
                     RandomLevels(c), m);
        Register("Shipped", ShippedLevels(), m);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
