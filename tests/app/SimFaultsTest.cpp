// Faults the controller guards against, checked end to end through the sim: pours that
// overlap on one target, an undo that reaches back past an added tube, and a level replaced
// while a pour is under way.
#include <gtest/gtest.h>

#include <map>

#include "SimTables.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "levels/DataManager.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/base/Debug.h"
#include "rules/Board.h"

namespace {

using Brimly::Sim::Button;
using Brimly::Sim::SimOptions;
using Brimly::Sim::Simulator;
using Lists = std::vector<std::vector<int>>;

std::map<int, int> Counts(const Lists& tubes) {
    std::map<int, int> counts;
    for (const auto& tube : tubes)
        for (int id : tube) ++counts[id];
    return counts;
}

std::unique_ptr<Simulator> Start(const std::vector<Brimly::SimTables::Level>& levels) {
    std::vector<Brimly::SimTables::Level> table(Brimly::SimTables::kFirstFreeLevel, levels.front());
    table.insert(table.end(), levels.begin(), levels.end());
    SimOptions options;
    options.seed = 1;
    options.level = Brimly::SimTables::kFirstFreeLevel;
    options.levelTable = Brimly::SimTables::Table(table);
    std::string error;
    auto sim = Simulator::Create(options, error);
    EXPECT_TRUE(sim) << error;
    return sim;
}

// Fails the test at the first frame whose colour counts differ from `expected`.
void WatchCounts(Simulator& sim, const std::map<int, int>& expected) {
    sim.OnFrame([&sim, expected, reported = false]() mutable {
        if (!reported && Counts(sim.Tubes()) != expected) {
            reported = true;
            ADD_FAILURE() << "colour counts changed at t=" << sim.time();
        }
    });
}

// Some legal pour of the current board, tapped and settled.
void PourAny(Simulator& sim) {
    const auto board = Colvane::Rules::Board::FromColorLists(sim.Tubes());
    for (int from = 0; from < board.TubeCount(); ++from)
        for (int to = 0; to < board.TubeCount(); ++to)
            if (board.CanPour(from, to)) {
                sim.Tap(from);
                sim.Tap(to);
                ASSERT_TRUE(sim.Settle());
                return;
            }
    FAIL() << "no legal pour";
}

TEST(SimFaults, TwoPoursIntoOneTubeKeepEveryLayer) {
    const Brimly::SimTables::Level level = {{1, 1, 1}, {1, 1, 1}, {1, 1}, {}};
    auto sim = Start({level});
    ASSERT_TRUE(sim);
    WatchCounts(*sim, Counts(level));
    sim->Tap(0);
    sim->Tap(3);  // three layers on their way into the empty tube
    sim->Tap(1);
    sim->Tap(3);  // the second pour finds room for one more only
    ASSERT_TRUE(sim->Settle());
    const Lists tubes = sim->Tubes();
    EXPECT_EQ(tubes[3], (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Counts(tubes), Counts(level));
}

TEST(SimFaults, UndoPastAnAddedTubeKeepsEveryLayer) {
    const Brimly::SimTables::Level level = {{1, 2, 1, 2}, {2, 1, 2, 1}, {}, {}};
    auto sim = Start({level});
    ASSERT_TRUE(sim);
    WatchCounts(*sim, Counts(level));
    for (int i = 0; i < 5; ++i) PourAny(*sim);
    for (int i = 0; i < 3; ++i) sim->Press(Button::Undo);
    ASSERT_EQ(sim->State().GetInt("backStep", -1), 0);
    sim->Press(Button::AddTube);
    ASSERT_EQ(sim->TubeCount(), 5);
    // A pour into the added tube leaves no snapshot while no free undo is left.
    const auto board = Colvane::Rules::Board::FromColorLists(sim->Tubes());
    for (int from = 0; from < 4; ++from) {
        if (!board.CanPour(from, 4)) continue;
        sim->Tap(from);
        sim->Tap(4);
        break;
    }
    ASSERT_TRUE(sim->Settle());
    ASSERT_FALSE(sim->Tubes()[4].empty());
    const Lists before = sim->Tubes();
    sim->Press(Button::Undo);  // no free undo left: the video refills the allowance
    EXPECT_EQ(sim->State().GetInt("backStep", -1), 3);
    EXPECT_EQ(sim->Tubes(), before);
    sim->Press(Button::Undo);
    ASSERT_TRUE(sim->Settle());
    EXPECT_EQ(Counts(sim->Tubes()), Counts(level));
}

TEST(SimFaults, NextLevelDuringAPourLeavesTheNewBoardAlone) {
    const Brimly::SimTables::Level first = {{1, 1, 1}, {1}, {}};
    const Brimly::SimTables::Level second = {{2, 2, 2, 3}, {3, 3, 3, 2}, {}};
    auto sim = Start({first, second});
    ASSERT_TRUE(sim);
    sim->Tap(1);
    sim->Tap(0);
    sim->Wait(0.5);  // the layer is moving
    ASSERT_EQ(sim->JumpToLevel(Brimly::SimTables::kFirstFreeLevel + 1), "");
    EXPECT_EQ(sim->Tubes(), second);
    ASSERT_TRUE(sim->Settle());
    sim->Wait(6);  // longer than the pour had left
    EXPECT_EQ(sim->Tubes(), second);
    const auto state = sim->State();
    for (std::size_t i = 0; i < second.size(); ++i)
        EXPECT_FALSE(state.Get("busy").At(i).ToBool()) << i;
    EXPECT_TRUE(state.GetBool("canAction", false));
    EXPECT_FALSE(state.GetBool("won", true));
    // The new level plays normally.
    sim->Tap(0);
    sim->Tap(2);
    ASSERT_TRUE(sim->Settle());
    EXPECT_EQ(sim->Tubes(), (Lists{{2, 2, 2}, {3, 3, 3, 2}, {3}}));
}

TEST(SimFaults, LevelWithMoreTubesThanSlotsLeavesTheBoardEmpty) {
    auto sim = Start({{{1, 1, 1}, {1}, {}}});
    ASSERT_TRUE(sim);
    // The table check refuses such a level (at most one per slot); the game must not crash on
    // one that reaches it some other way.
    EXPECT_EQ(sim->gameplay().spawnPositions.size(),
              static_cast<std::size_t>(LevelTable::kMaxTubes));
    LevelData row;
    row.total_pipe = LevelTable::kMaxTubes + 5;
    row.pipe[0] = {1, 1, 1, 1};
    DataManager* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    data->LoadLevelDataSave(std::vector<LevelData>(4, row));
    Debug::Capture log(true);
    ASSERT_EQ(sim->JumpToLevel(3), "");
    EXPECT_EQ(sim->TubeCount(), 0);
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "Gameplay: level index 3 has 20 tubes, more than the 15 slots; "
                                "the board stays empty"});
    // Nothing to tap, and the next level is as unplayable but just as safe.
    EXPECT_TRUE(sim->Execute({Brimly::Sim::CommandKind::Tap, 0}).Contains("error"));
    ASSERT_EQ(sim->JumpToLevel(0), "");
    EXPECT_EQ(sim->TubeCount(), 0);
}

}  // namespace
