// The headless demonstration: the game scene on the deterministic host, in memory only (the
// player's files are not touched), playing the solver's pours through real taps.
#include "app/sim/HeadlessDemo.h"

#include <cstdio>
#include <exception>

#include "app/sim/Simulator.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"
#include "rules/Board.h"
#include "solver/Solver.h"

namespace Brimly::Sim {

namespace {

constexpr const char* kPrefix = "brimly demo (headless): ";

std::string Describe() {
    SimOptions options;
    options.seed = 1;
    std::string error;
    auto sim = Simulator::Create(options, error, std::make_shared<MemoryPreferenceStore>());
    if (!sim) return "could not start the game scene: " + error;

    // Level after level from the first, each by the solver's pours, until the time is up.
    const double start = sim->time();
    int pours = 0, won = 0;
    const int firstTubes = sim->TubeCount();
    while (sim->time() - start < HeadlessDemo::kPlaySeconds) {
        const auto board = Colvane::Rules::Board::FromColorLists(sim->Tubes());
        Colvane::Search::SolveOptions solveOptions;
        solveOptions.mode = Colvane::Search::SolveMode::Fast;
        const auto solution = Colvane::Search::Solver::Solve(board, solveOptions);
        if (!solution.solvable) break;
        for (const auto& move : solution.moves) {
            if (sim->time() - start >= HeadlessDemo::kPlaySeconds) break;
            sim->Tap(move.from);
            sim->Tap(move.to);
            sim->Settle();
            ++pours;
        }
        if (!sim->Won()) break;
        ++won;
        // The next button is tapped once the win screen shows it.
        while (!sim->Press(Button::Next).empty()) {
            if (sim->time() - start >= HeadlessDemo::kPlaySeconds) break;
            sim->Wait(0.1);
        }
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "built %s, started on level 1 (%d tubes) and made %d of the solver's pours "
                  "in %.2f s of game time: %d level%s won",
                  Simulator::kSceneName, firstTubes, pours, sim->time() - start, won,
                  won == 1 ? "" : "s");
    return line;
}

}  // namespace

std::string HeadlessDemo::Run() noexcept {
    try {
        return kPrefix + Describe();
    } catch (const std::exception& e) {
        return std::string(kPrefix) + "the demonstration stopped: " + e.what();
    } catch (...) {
        return std::string(kPrefix) + "the demonstration stopped on an unknown fault";
    }
}

}  // namespace Brimly::Sim
