// Fast and odd taps through the sim: a second tap on a pour's target or source while it is
// on its way, taps on tubes that are filling, a pour that finds its room taken, help buttons
// on a won board. Whatever the timing, every board the game settles on must be one that legal
// pours lead to from the level's start, which an exhaustive search of the small levels'
// boards decides.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "SimTables.h"
#include "app/sim/SimSession.h"
#include "app/sim/Simulator.h"
#include "platform/engine/base/Random.h"
#include "rules/Board.h"

namespace {

using Brimly::Sim::Button;
using Brimly::Sim::SimSession;
using Brimly::Sim::Simulator;
using Colvane::Rules::Board;
using Lists = std::vector<std::vector<int>>;

// Frames of the pour's approach (0.25 s) and of one layer (1 s) at 60 frames a second.
constexpr int kApproachFrames = 15;
constexpr int kLayerFrames = 60;

// Every board that legal pours lead to from `start`, by their state strings (colour ids below
// 10 keep the strings apart).
std::unordered_set<std::string> Reachable(const Lists& start) {
    std::vector<Board> todo{Board::FromColorLists(start)};
    std::unordered_set<std::string> seen{todo.back().StateString()};
    while (!todo.empty()) {
        const Board board = todo.back();
        todo.pop_back();
        for (int from = 0; from < board.TubeCount(); ++from)
            for (int to = 0; to < board.TubeCount(); ++to) {
                if (!board.CanPour(from, to)) continue;
                Board next = board;
                next.Pour(from, to);
                if (seen.insert(next.StateString()).second) todo.push_back(next);
            }
    }
    return seen;
}

std::unique_ptr<Simulator> Start(const Brimly::SimTables::Level& level) {
    return Brimly::SimTables::Start(Brimly::SimTables::kFirstFreeLevel,
                                    Brimly::SimTables::FreeLevel(level));
}

// Carries out the script's lines one by one, as `brimly sim` does. What the answers say is
// not the point here: the board and the state are.
void Script(Simulator& sim, const std::vector<std::string>& lines) {
    SimSession session(sim);
    for (const std::string& line : lines) ASSERT_TRUE(session.Answer(line)) << line;
}

// The taps on the shipped table: the target tapped again during the approach stays
// down, so the later tap lifts the empty tube instead of pouring a filling one on.
TEST(SimFastTap, TargetTappedDuringTheApproachStaysDown) {
    auto sim = Brimly::SimTables::Start(3);
    ASSERT_TRUE(sim);
    Board want = Board::FromColorLists(sim->Tubes());
    ASSERT_GT(want.Pour(1, 3), 0);
    Script(*sim, {"tap 1", "tap 3", "tap 3", "wait 0.4", "tap 4", "settle"});
    EXPECT_EQ(sim->Tubes(), want.ColorLists());
    EXPECT_EQ(sim->Selected(), 4);
}

// Taps are ignored on a won board, and so are the two helps that would change it.
TEST(SimFastTap, WonBoardRefusesUndoAndAddedTube) {
    const Brimly::SimTables::Level level = {{1, 1, 1}, {1}, {}};
    auto sim = Start(level);
    ASSERT_TRUE(sim);
    Script(*sim, {"tap 1", "tap 0", "settle"});
    ASSERT_TRUE(sim->Won());
    const Lists won = sim->Tubes();
    Script(*sim, {"press undo", "press add-tube", "tap 0", "settle"});
    EXPECT_EQ(sim->Tubes(), won);
    const auto state = sim->State();
    EXPECT_TRUE(state.GetBool("won", false));
    EXPECT_EQ(state.GetInt("histories", -1), 1);
    EXPECT_EQ(state.GetInt("backStep", -1), 3);
}

// The second pour was legal when tapped, but the first filled the target before it arrived:
// it moves nothing and leaves no snapshot, so one undo takes the first pour back.
TEST(SimFastTap, PourThatMovesNothingSpendsNoUndo) {
    const Brimly::SimTables::Level level = {{5, 5, 5}, {5}, {5}, {1, 2}};
    auto sim = Start(level);
    ASSERT_TRUE(sim);
    Script(*sim, {"tap 0", "tap 2", "tap 1", "tap 2", "settle"});
    ASSERT_EQ(sim->Tubes(), (Lists{{}, {5}, {5, 5, 5, 5}, {1, 2}}));
    auto state = sim->State();
    EXPECT_EQ(state.GetInt("histories", -1), 1);
    EXPECT_EQ(state.GetInt("backStep", -1), 3);
    Script(*sim, {"press undo"});
    EXPECT_EQ(sim->Tubes(), level);
    EXPECT_EQ(sim->State().GetInt("backStep", -1), 2);
}

// Seeded scripts of fast taps. Each step is one of: a pour whose target is tapped again at
// some moment of the approach or of the fill, a pour whose source is tapped again, a plain
// pour, an undo; the next step follows after a few frames, so pours overlap. Every few steps
// the game settles and its board must be reachable.
class FastTapScripts : public testing::TestWithParam<Brimly::SimTables::Level> {
  protected:
    void Restart() {
        sim_.reset();  // one simulator at a time
        sim_ = Start(GetParam());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) sim_->StepFrame();
    }
    // Mostly a pour the rule allows on the board as it stands (of more than one layer when
    // there is one), now and then any two tubes.
    std::pair<int, int> PickPour(const Board& board) {
        std::vector<std::pair<int, int>> legal, longer;
        for (int from = 0; from < board.TubeCount(); ++from)
            for (int to = 0; to < board.TubeCount(); ++to) {
                const int n = board.PourCount(from, to);
                if (n > 0) legal.emplace_back(from, to);
                if (n > 1) longer.emplace_back(from, to);
            }
        const int tubes = board.TubeCount();
        if (legal.empty() || random_.Range(0, 5) == 0)
            return {random_.Range(0, tubes), random_.Range(0, tubes)};
        const auto& pool = !longer.empty() && random_.Range(0, 2) == 0 ? longer : legal;
        return pool[static_cast<std::size_t>(random_.Range(0, static_cast<int>(pool.size())))];
    }
    // A tube that `tube` could pour on into once it holds `color` on top: empty or showing it.
    int Onward(int tube, int color) {
        const Lists tubes = sim_->Tubes();
        std::vector<int> fits;
        for (int i = 0; i < static_cast<int>(tubes.size()); ++i)
            if (i != tube && (tubes[i].empty() || tubes[i].back() == color)) fits.push_back(i);
        if (fits.empty()) return random_.Range(0, static_cast<int>(tubes.size()));
        return fits[static_cast<std::size_t>(random_.Range(0, static_cast<int>(fits.size())))];
    }
    void Step() {
        const Board board = Board::FromColorLists(sim_->Tubes());
        const auto [from, to] = PickPour(board);
        const int color = board.At(from).TopColor();
        const int kind = random_.Range(0, 6);
        if (kind == 5) {
            sim_->Press(Button::Undo);
            return;
        }
        sim_->Tap(from);
        sim_->Tap(to);
        if (kind < 3) {
            // 0: the target again during the approach; 1: the source again during the
            // approach; 2: the target again while it fills. Then the tube tapped again is
            // poured on, should that tap have lifted it.
            const int again = kind == 1 ? from : to;
            const int earliest = kind == 2 ? kApproachFrames : 0;
            const int latest = kind == 2 ? kApproachFrames + 3 * kLayerFrames : kApproachFrames;
            Frames(random_.Range(earliest, latest));
            sim_->Tap(again);
            Frames(random_.Range(0, kLayerFrames));
            sim_->Tap(Onward(again, color));
        }
        Frames(random_.Range(0, kApproachFrames * 2));
    }
    void CheckSettled(const std::unordered_set<std::string>& reachable, int seed, int step) {
        ASSERT_TRUE(sim_->Settle());
        const Board board = Board::FromColorLists(sim_->Tubes());
        ASSERT_TRUE(reachable.count(board.StateString()))
            << "seed " << seed << " step " << step << ": " << board.StateString();
        ++checked_;
        // A won board ignores taps (a tube still in the air stays there): play it again.
        if (sim_->Won()) Restart();
    }

    std::unique_ptr<Simulator> sim_;
    RandomGenerator random_{1};
    int checked_ = 0;
};

TEST_P(FastTapScripts, EverySettledBoardIsReachableByLegalPours) {
    const Brimly::SimTables::Level& level = GetParam();
    const auto reachable = Reachable(level);
    constexpr int kSeeds = 8;
    constexpr int kSteps = 18;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        Restart();
        ASSERT_TRUE(sim_);
        random_ = RandomGenerator(static_cast<std::uint64_t>(seed));
        for (int step = 1; step <= kSteps; ++step) {
            Step();
            if (step % 3 == 0) CheckSettled(reachable, seed, step);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(checked_, kSeeds * kSteps / 3);
}

// Long runs (which a tube lifted while it fills would split), part-filled tubes, three colours.
INSTANTIATE_TEST_SUITE_P(
    SmallLevels, FastTapScripts,
    testing::Values(Brimly::SimTables::Level{{1, 2, 2, 2}, {2, 1, 1, 1}, {}, {}},
                    Brimly::SimTables::Level{{1, 1, 2, 2}, {2, 2, 1, 1}, {3, 3}, {3, 3}, {}},
                    Brimly::SimTables::Level{{1, 2, 3}, {3, 1, 2, 1}, {2, 3}, {3, 2, 1}, {}},
                    Brimly::SimTables::Level{{1, 1, 2, 3}, {3, 2, 2, 1}, {3, 3, 1, 2}, {}, {}}));

}  // namespace
