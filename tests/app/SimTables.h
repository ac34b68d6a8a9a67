// Small level tables for the sim's tests and the start of a sim on them (the shared support
// helpers, with a start that fails the test when the sim does not come up).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "support/SimStart.h"

namespace Brimly::SimTables {

using Support::FreeLevel;
using Support::kFirstFreeLevel;
using Support::Level;
using Support::Table;

// A sim at `level` of `table` (the shipped table when none is given), seeded with `seed`; a sim
// that does not start fails the test and gives null.
inline std::unique_ptr<Brimly::Sim::Simulator> Start(int level,
                                                     std::optional<std::string> table = {},
                                                     int seed = 1) {
    std::string error;
    auto sim = Support::StartSim(level, table, seed, error);
    EXPECT_TRUE(sim) << error;
    return sim;
}

inline bool Busy(const Brimly::Sim::Simulator& sim, int tube) {
    return sim.State().Get("busy").At(static_cast<std::size_t>(tube)).ToBool();
}

}  // namespace Brimly::SimTables
