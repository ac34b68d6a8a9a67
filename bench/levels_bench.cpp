// The shipped level table: parsing its text into rows (by the reader of the table's own shape,
// and by the general JSON reader that takes everything else), building the levels from the rows,
// both (what a start does once), and the check and canonical keys the tool runs over it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "levels/table/EmbeddedLevels.h"
#include "levels/table/LevelCanon.h"
#include "levels/table/LevelTable.h"

namespace {

// The string is built on the first call and kept for the rest of the run, so the returned
// reference stays valid and the benchmarks share one copy of the text.
const std::string& Text() {
    static const std::string text(EmbeddedLevelsJson());
    return text;
}

void BM_ParseRows(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        auto rows = LevelTable::LoadLevelData(Text(), error);
        // Makes the result count as used, so that the compiler cannot drop the parse as dead work.
        benchmark::DoNotOptimize(rows);
    }
    // Bytes per pass times passes gives the total, from which the library reports throughput
    // beside the time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ParseRows)->Unit(benchmark::kMillisecond);

// The same rows through the general JSON reader: a byte order mark in front is outside the
// table's own shape, so the shape reader hands the text over at its first byte.
void BM_ParseRowsGeneralReader(benchmark::State& state) {
    const std::string text = "\xEF\xBB\xBF" + Text();
    std::string error;
    for (auto _ : state) {
        auto rows = LevelTable::LoadLevelData(text, error);
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseRowsGeneralReader)->Unit(benchmark::kMillisecond);

void BM_BuildLevels(benchmark::State& state) {
    std::string error;
    // Parsed once before the loop, so the time below is that of building alone.
    const auto rows = LevelTable::LoadLevelData(Text(), error).value();
    for (auto _ : state) {
        auto levels = LevelTable::LoadLevelDataSave(rows);
        benchmark::DoNotOptimize(levels);
    }
    // Counts the rows handed in, since the built levels live only inside the loop.
    state.counters["levels"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_BuildLevels)->Unit(benchmark::kMillisecond);

// Each pass starts again from the text, so the time can be set against the two benchmarks above.
void BM_ParseAndBuild(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        auto levels = LevelTable::Load(Text(), error);
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(BM_ParseAndBuild)->Unit(benchmark::kMillisecond);

void BM_CheckTable(benchmark::State& state) {
    std::string error;
    // Loading stays outside the loop, which leaves only the check to be timed.
    const auto levels = LevelTable::Load(Text(), error).value();
    for (auto _ : state) {
        auto lines = LevelTable::LevelCheckBug(levels);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_CheckTable)->Unit(benchmark::kMillisecond);

void BM_CanonicalKeys(benchmark::State& state) {
    std::string error;
    const auto levels = LevelTable::Load(Text(), error).value();
    for (auto _ : state) {
        // One pass makes a key for every level, so the reported time is for the whole table;
        // divide by the number of levels for the cost of one key.
        for (const auto& level : levels) benchmark::DoNotOptimize(LevelCanon::Key(level));
    }
}
BENCHMARK(BM_CanonicalKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
