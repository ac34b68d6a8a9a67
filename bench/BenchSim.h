// The in-process sim the game benchmarks share: the game scene on a level table of the
// benchmark's own, past the levels that carry the tutorial and the tip.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/base/Debug.h"
#include "support/SimStart.h"

// `level` at every index up to the first free level, the sim started on it; null (with one
// error line naming `bench`) when the sim does not start.
inline std::unique_ptr<Brimly::Sim::Simulator> StartBenchSim(const char* bench,
                                                             const Brimly::Support::Level& level) {
    std::string error;
    auto sim = Brimly::Support::StartSim(Brimly::Support::kFirstFreeLevel,
                                         Brimly::Support::FreeLevel(level), 1, error);
    if (!sim) Debug::LogError(std::string(bench) + ": " + error);
    return sim;
}
