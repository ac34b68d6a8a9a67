// The hint and the grade on the shipped table. A hint is asked of every position on the way
// a player following hints takes through every tenth level (the worst of them is what could
// hold up a frame); the grade is what the level tool spends per candidate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/Hint.h"
#include "levels/generator/LevelGrade.h"
#include "levels/table/EmbeddedLevels.h"
#include "levels/table/LevelTable.h"
#include "rules/Board.h"

namespace {

using Colvane::Gameplay::Hint;
using Colvane::Rules::Board;

const std::vector<LevelDataSave>& Levels() {
    static const std::vector<LevelDataSave> levels = [] {
        std::string error;
        return LevelTable::Load(std::string(EmbeddedLevelsJson()), error).value();
    }();
    return levels;
}

// Every position a player who follows the hint meets, level start to win.
const std::vector<Board>& Positions() {
    static const std::vector<Board> positions = [] {
        std::vector<Board> out;
        for (std::size_t i = 0; i < Levels().size(); i += 10) {
            Board b = Board::FromColorLists(Levels()[i].ColorLists());
            while (!b.IsWon()) {
                out.push_back(b);
                const auto h = Hint::For(b);
                if (!h.found) break;
                b.Pour(h.from, h.to);
            }
        }
        return out;
    }();
    return positions;
}

void BM_HintAlongTheWay(benchmark::State& state) {
    double worst = 0;
    int fallbacks = 0;
    for (auto _ : state) {
        fallbacks = 0;
        for (const Board& b : Positions()) {
            const auto start = std::chrono::steady_clock::now();
            const auto h = Hint::For(b, static_cast<std::uint64_t>(state.range(0)));
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            worst = std::max(worst, ms);
            fallbacks += h.found && !h.shortest;
            benchmark::DoNotOptimize(h);
        }
    }
    state.counters["positions"] = static_cast<double>(Positions().size());
    state.counters["worst_ms"] = worst;
    state.counters["fallbacks"] = fallbacks;
}
// The argument is the hint's budget of states per search phase.
BENCHMARK(BM_HintAlongTheWay)
    ->Arg(2'500)
    ->Arg(static_cast<int64_t>(Hint::kNodeBudget))
    ->Arg(10'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond);

// The grade of every tenth level, as the level tool grades each candidate.
void BM_Grade(benchmark::State& state) {
    for (auto _ : state)
        for (std::size_t i = 0; i < Levels().size(); i += 10)
            benchmark::DoNotOptimize(Colvane::Levels::LevelGrade::Of(Levels()[i]));
    state.counters["levels"] = static_cast<double>((Levels().size() + 9) / 10);
}
BENCHMARK(BM_Grade)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
