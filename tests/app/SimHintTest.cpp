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
    auto sim = Brimly::SimTables::Start(GetParam());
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
    const std::string table =
        Brimly::SimTables::FreeLevel({{1, 1, 2, 1}, {2, 2, 1, 2}, {3, 3, 4}, {5, 4}});
    auto sim = Brimly::SimTables::Start(Brimly::SimTables::kFirstFreeLevel, table);
    ASSERT_TRUE(sim);
    sim->Tap(3);
    sim->Tap(2);  // still in flight when the hint is asked
    const Json answer = AskHint(*sim);
    EXPECT_TRUE(sim->Settled());
    EXPECT_EQ(answer.Dump(),
              R"({"hint":null,"why":"no solution without an undo or an extra tube"})");
}

// A table may hold a level that starts sorted or holds no liquid (the table check reports it and
// the game still plays it): the hint and the state agree that no pour can win it, and say why;
// once a level is won they agree on that.
TEST(SimHintAnswer, OnALevelThatStartsSortedOrEmptyHintAndStateSayTheSame) {
    struct Case {
        Brimly::SimTables::Level level;
        const char* why;  // the hint's and the state's
    };
    const std::vector<Case> cases = {
        {{{}, {}}, "the level holds no liquid, so there is nothing to pour and it cannot be won"},
        {{{1, 1, 1, 1}, {2, 2, 2, 2}, {}},
         "the level starts sorted, so there is no pour to make and it cannot be won"},
        {{{1, 1, 1}, {1}, {}}, nullptr},
    };
    for (const Case& c : cases) {
        const Brimly::SimTables::Level playable = {{1, 1, 1}, {1}, {}};
        auto sim =
            Brimly::SimTables::Start(Brimly::SimTables::kFirstFreeLevel,
                                     Brimly::SimTables::Table({playable, playable, c.level}));
        ASSERT_TRUE(sim);
        if (!c.why) {  // won by its one pour
            sim->Tap(1);
            sim->Tap(0);
            ASSERT_TRUE(sim->Settle());
            ASSERT_TRUE(sim->Won());
        }
        const std::string why = c.why ? c.why : "the level is won";
        EXPECT_EQ(AskHint(*sim).Dump(), R"({"hint":null,"why":")" + why + "\"}");
        const Json state = sim->State();
        EXPECT_EQ(state.GetBool("won", !c.why), !c.why);
        EXPECT_EQ(state.Get("unwinnable").Dump(), c.why ? Json(c.why).Dump() : "null");
    }
}

}  // namespace
