// The in-process sim the game benchmarks share: the game scene on a level table of the
// benchmark's own, past the levels that carry the tutorial and the tip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/base/Debug.h"

inline constexpr int kBenchLevel = 2;

// `level` at every index up to kBenchLevel, the sim started on it; null (with one error line
// naming `bench`) when the sim does not start.
inline std::unique_ptr<Brimly::Sim::Simulator> StartBenchSim(const char* bench,
                                                             const LevelDataSave& level) {
    Brimly::Sim::SimOptions options;
    options.seed = 1;
    options.level = kBenchLevel;
    options.levelTable = LevelTable::Write(std::vector<LevelDataSave>(kBenchLevel + 1, level));
    std::string error;
    auto sim = Brimly::Sim::Simulator::Create(options, error);
    if (!sim) Debug::LogError(std::string(bench) + ": " + error);
    return sim;
}
