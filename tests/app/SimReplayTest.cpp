// The solver's solution of each of the first 100 shipped levels, replayed through taps and
// settles as a player would make it, wins the level.
#include <gtest/gtest.h>

#include "SimTables.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "levels/DataManager.h"
#include "rules/Board.h"
#include "screens/GameplayUI.h"
#include "screens/Tutorials.h"
#include "solver/Solver.h"

namespace {

using Brimly::Sim::Simulator;

constexpr int kLevels = 100;
constexpr int kShards = 5;

void Replay(int level) {
    SCOPED_TRACE("level index " + std::to_string(level));
    auto sim = Brimly::SimTables::Start(level, {}, level);
    ASSERT_TRUE(sim);
    // The first level's tutorial allows its own two taps only, whatever the solver finds: the
    // level is replayed as a player who has been through the tutorial plays it again.
    if (GameplayUI::Instance()->tutorials->HasTutorial()) {
        DataManager::Instance()->userData.TutorialsIndex =
            static_cast<int>(GameplayUI::Instance()->tutorials->tutorials.size());
        Colvane::Gameplay::Gameplay::Instance()->ResetLevel();
        ASSERT_TRUE(sim->Settle());
    }

    // Solved in the controller's own tube order, which is the order `tap` counts in.
    const auto board = Colvane::Rules::Board::FromColorLists(sim->Tubes());
    Colvane::Search::SolveOptions solve;
    solve.mode = Colvane::Search::SolveMode::Fast;
    const auto solution = Colvane::Search::Solver::Solve(board, solve);
    ASSERT_TRUE(solution.solvable);

    auto expected = board;
    for (const auto& move : solution.moves) {
        ASSERT_FALSE(sim->Won());
        sim->Tap(move.from);
        sim->Tap(move.to);
        ASSERT_TRUE(sim->Settle());
        ASSERT_EQ(expected.Pour(move.from, move.to), move.count);
        ASSERT_EQ(sim->Tubes(), expected.ColorLists()) << "after " << move.from << "->" << move.to;
    }
    EXPECT_TRUE(sim->Won());
}

class SimReplay : public testing::TestWithParam<int> {};

TEST_P(SimReplay, SolverSolutionWinsTheLevel) {
    for (int level = GetParam(); level < kLevels; level += kShards) Replay(level);
}

INSTANTIATE_TEST_SUITE_P(Shards, SimReplay, testing::Range(0, kShards));

}  // namespace
