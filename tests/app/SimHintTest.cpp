// The sim's `hint`: the first pour of a shortest solution of the settled board, so that
// following it wins a level in the proven fewest pours; the answer when there is none.
#include <gtest/gtest.h>

#include "SimTables.h"
#include "app/sim/Simulator.h"
#include "rules/Board.h"
#include "solver/Solver.h"

namespace {

using Brimly::Sim::Command;
using Brimly::Sim::CommandKind;
using Brimly::Sim::Simulator;

Json AskHint(Simulator& sim) {
    Command hint;
    hint.kind = CommandKind::Hint;
    return sim.Execute(hint);
}

int Fewest(const Simulator& sim) {
    const auto r =
        Colvane::Search::Solver::Solve(Colvane::Rules::Board::FromColorLists(sim.Tubes()));
    EXPECT_TRUE(r.optimal);
    return r.length;
}

class SimHint : public testing::TestWithParam<int> {};

TEST_P(SimHint, FollowedWinsInTheFewestPoursThenHasNothingToSay) {
    auto sim = SimTables::Start(GetParam());
    ASSERT_TRUE(sim);
    const int fewest = Fewest(*sim);
    int pours = 0;
    while (true) {
        // The hint settles the board first: after the last pour that is the win.
        const Json hint = AskHint(*sim);
        if (sim->Won()) {
            EXPECT_EQ(hint.Dump(), R"({"hint":null,"why":"the level is won"})");
            break;
        }
        ASSERT_EQ(hint.Dump(), "{\"from\":" + std::to_string(hint.GetInt("from", -1)) +
                                   ",\"to\":" + std::to_string(hint.GetInt("to", -1)) + "}");
        ASSERT_LT(pours++, fewest);
        sim->Tap(hint.GetInt("from", -1));
        sim->Tap(hint.GetInt("to", -1));
    }
    EXPECT_EQ(pours, fewest);
}

// The tutorial level, the tip level, an early level and a later one with part-filled tubes.
INSTANTIATE_TEST_SUITE_P(Levels, SimHint, testing::Values(0, 1, 7, 12, 64));

TEST(SimHintAnswer, SettlesFirstAndNamesABoardWithoutAWay) {
    // After the one pour on offer nothing can move.
    const std::string table = SimTables::FreeLevel({{1, 1, 2, 1}, {2, 2, 1, 2}, {3, 3, 4}, {5, 4}});
    auto sim = SimTables::Start(SimTables::kFirstFreeLevel, table);
    ASSERT_TRUE(sim);
    sim->Tap(3);
    sim->Tap(2);  // still in flight when the hint is asked
    const Json answer = AskHint(*sim);
    EXPECT_TRUE(sim->Settled());
    EXPECT_EQ(answer.Dump(),
              R"({"hint":null,"why":"no solution without an undo or an extra tube"})");
}

}  // namespace
