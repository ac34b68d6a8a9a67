// Small level tables for the sim's tests, written in the table's own format, and the start of a
// sim on them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "levels/table/LevelTable.h"

namespace SimTables {

// Each level is a list of tubes, each tube its colour ids bottom first.
using Level = std::vector<std::vector<int>>;

inline std::string Table(const std::vector<Level>& levels) {
    std::vector<LevelDataSave> saves;
    for (const Level& level : levels) {
        LevelDataSave save;
        for (const auto& tube : level)
            save.colorConfigs.push_back({std::vector<int32_t>(tube.begin(), tube.end())});
        saves.push_back(save);
    }
    return LevelTable::Write(saves);
}

// Levels 0 and 1 carry the tutorial and the tip; tests that tap freely play from index 2 on.
constexpr int kFirstFreeLevel = 2;

// The same level at every index up to and including kFirstFreeLevel.
inline std::string FreeLevel(const Level& level) {
    return Table(std::vector<Level>(kFirstFreeLevel + 1, level));
}

// A sim at `level` of `table` (the shipped table when none is given), seeded with `seed`; a sim
// that does not start fails the test and gives null.
inline std::unique_ptr<Brimly::Sim::Simulator> Start(int level,
                                                      std::optional<std::string> table = {},
                                                      int seed = 1) {
    Brimly::Sim::SimOptions options;
    options.seed = seed;
    options.level = level;
    if (table) options.levelTable = *table;
    std::string error;
    auto sim = Brimly::Sim::Simulator::Create(options, error);
    EXPECT_TRUE(sim) << error;
    return sim;
}

inline bool Busy(const Brimly::Sim::Simulator& sim, int tube) {
    return sim.State().Get("busy").At(static_cast<std::size_t>(tube)).ToBool();
}

}  // namespace SimTables
