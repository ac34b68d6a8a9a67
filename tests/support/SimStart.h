// The start of an in-process sim that the sim's tests and the game benchmarks share: level
// tables written in the table's own format, and the sim created on one of them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "levels/table/LevelDataSave.h"
#include "levels/table/LevelTable.h"

namespace Brimly::Support {

// Each level is a list of tubes, each tube its colour ids bottom first.
using Level = std::vector<std::vector<int>>;

inline std::string Table(const std::vector<Level>& levels) {
    std::vector<LevelDataSave> saves;
    saves.reserve(levels.size());
    for (const Level& level : levels) saves.push_back(LevelDataSave::FromColorLists(level));
    return LevelTable::Write(saves);
}

// Levels 0 and 1 carry the tutorial and the tip; what taps freely plays from index 2 on.
constexpr int kFirstFreeLevel = 2;

// The same level at every index up to and including kFirstFreeLevel.
inline std::string FreeLevel(const Level& level) {
    return Table(std::vector<Level>(kFirstFreeLevel + 1, level));
}

// A sim at `level` of `table` (the shipped table when none is given), seeded with `seed`; null
// with `error` set when it does not start.
inline std::unique_ptr<Brimly::Sim::Simulator> StartSim(int level,
                                                        const std::optional<std::string>& table,
                                                        int seed, std::string& error) {
    Brimly::Sim::SimOptions options;
    options.seed = seed;
    options.level = level;
    if (table) options.levelTable = *table;
    return Brimly::Sim::Simulator::Create(options, error);
}

}  // namespace Brimly::Support
