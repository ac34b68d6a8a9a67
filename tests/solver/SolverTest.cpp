// Tests of the solver: shortest lengths checked against a plain breadth-first search on small
// boards, every solution replayed through the rules, the budget and bound contract, and the
// fast mode on deals of every class.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <stdexcept>
#include <thread>

#include "solver/IterativeSearch.h"
#include "solver/PackedBoard.h"
#include "solver/ShortestSearch.h"
#include "solver/Solver.h"
#include "support/RandomBoards.h"

namespace {

using Brimly::Support::RandomBoard;
using Colvane::Rules::Board;
using Colvane::Search::SolveMode;
using Colvane::Search::SolveOptions;
using Colvane::Search::Solver;
using Colvane::Search::SolveResult;

using Lists = std::vector<std::vector<int>>;

// Tube order does not change how far a board is from a win.
Lists SortedLists(const Board& b) {
    Lists l = b.ColorLists();
    std::sort(l.begin(), l.end());
    return l;
}

// Fewest pours to a won board by breadth-first search over the raw boards; -1 when none.
int BruteForce(const Board& start) {
    if (start.IsWon()) return 0;
    std::map<Lists, int> dist{{SortedLists(start), 0}};
    std::deque<Board> queue{start};
    while (!queue.empty()) {
        const Board cur = queue.front();
        queue.pop_front();
        const int d = dist[SortedLists(cur)];
        for (int i = 0; i < cur.TubeCount(); ++i) {
            for (int j = 0; j < cur.TubeCount(); ++j) {
                Board next = cur;
                if (next.Pour(i, j) == 0) continue;
                if (next.IsWon()) return d + 1;
                if (dist.emplace(SortedLists(next), d + 1).second) queue.push_back(next);
            }
        }
        EXPECT_LT(dist.size(), 400000u) << "board too large for the reference search";
        if (dist.size() >= 400000u) return -2;
    }
    return -1;
}

// Replays the moves through the rules; the board must end won and each pour move its count.
void ExpectWinningReplay(const Board& start, const SolveResult& r) {
    ASSERT_TRUE(r.solvable);
    ASSERT_EQ(r.length, static_cast<int>(r.moves.size()));
    Board b = start;
    for (const auto& m : r.moves) {
        ASSERT_EQ(b.Pour(m.from, m.to), m.count) << "pour " << m.from << "->" << m.to;
    }
    EXPECT_TRUE(b.IsWon()) << b.StateString();
}

SolveOptions Mode(SolveMode mode) {
    SolveOptions o;
    o.mode = mode;
    return o;
}

struct SmallCase {
    const char* name;
    Lists lists;
    int capacity;
};

class SolverSmall : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SolverSmall, MatchesBreadthFirstSearch) {
    const Board board = Board::FromColorLists(GetParam().lists, GetParam().capacity);
    const int expected = BruteForce(board);
    ASSERT_NE(expected, -2);
    const SolveResult best = Solver::Solve(board, Mode(SolveMode::Shortest));
    const SolveResult fast = Solver::Solve(board, Mode(SolveMode::Fast));
    EXPECT_TRUE(best.decided);
    EXPECT_TRUE(fast.decided);
    if (expected < 0) {
        EXPECT_FALSE(best.solvable);
        EXPECT_FALSE(fast.solvable);
        EXPECT_EQ(best.length, -1);
        return;
    }
    ExpectWinningReplay(board, best);
    ExpectWinningReplay(board, fast);
    EXPECT_TRUE(best.optimal);
    EXPECT_EQ(best.length, expected);
    EXPECT_EQ(best.bound, expected);
    EXPECT_GE(fast.length, expected);
    EXPECT_LE(Solver::LowerBound(board), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SolverSmall,
    ::testing::Values(
        SmallCase{"Won", {{1, 1, 1, 1}, {}}, 4}, SmallCase{"OnePour", {{2, 2, 2}, {2}}, 4},
        SmallCase{"Swap", {{1, 1, 2, 2}, {2, 2, 1, 1}, {}}, 4},
        SmallCase{"Three", {{0, 1, 2, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}, {}, {}}, 4},
        SmallCase{"NoMoveLeft", {{1, 2, 1, 2}, {2, 1, 2, 1}}, 4},
        SmallCase{"TwoSwapped", {{1, 2, 1, 2}, {2, 1, 2, 1}, {}}, 4},
        SmallCase{"NoWayOut", {{3, 3, 2, 1}, {3, 2, 2, 1}, {3, 1, 2, 1}, {}}, 4},
        SmallCase{"PartFilled", {{1, 2}, {2, 1}, {1, 2}, {2, 1}, {}}, 4},
        // Every win here pours part of a run at some point.
        SmallCase{"NeedsPartOfARun", {{3, 3, 2}, {1, 3, 2, 1}, {1, 2, 2}, {3, 1}}, 4},
        SmallCase{"EightOfOne", {{1, 2, 1, 1}, {2, 1, 2, 2}, {1, 1}, {1, 2}, {}}, 4},
        SmallCase{"ThreeOfOne", {{1, 1, 1}, {}}, 4},
        SmallCase{"WideIds", {{20, 1000, 20, 7}, {7, 1000, 20, 7}, {1000, 7, 1000, 20}, {}}, 4},
        SmallCase{"Sixteen", {{16, 3}, {3, 16}, {16, 3}, {3, 16}, {}}, 4},
        SmallCase{"CapacityFive", {{1, 1, 2}, {2, 2, 1, 1}, {2, 1}, {}}, 5},
        SmallCase{"CapacityThree", {{1, 1, 1, 1}, {2, 2}, {2, 2}}, 3},
        SmallCase{"OnlyEmpty", {{}, {}, {}}, 4},
        // Colour 1 lies only in top runs: collecting it is forced.
        SmallCase{"CollectsFromTwoTubes", {{1, 1}, {2, 1, 1}, {2, 2, 2}, {}}, 4},
        SmallCase{"CollectsFromThreeTubes", {{1}, {1}, {2, 1, 1}, {2, 2, 2}, {}}, 4},
        SmallCase{
            "TwoMixedTopsAreNotForced", {{1}, {3, 1}, {2, 1, 1}, {2, 2, 2, 3}, {3, 3}, {}}, 4},
        // Once the 3s are joined, the first two tubes hold all of 1 and 2 and no pour that
        // lowers the bound can touch them: one pour more than the bound.
        SmallCase{"FrozenPairAfterAFill", {{1, 1, 2, 2}, {2, 2, 1, 1}, {3, 3}, {3, 3}, {}}, 4},
        // A 1 outside the pair leaves it free to move.
        SmallCase{"PairWithAWayOut", {{1, 1, 2, 2}, {2, 2, 1, 3}, {3, 3, 3}, {1}, {}}, 4}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Solver, RandomSmallBoardsMatchBreadthFirstSearch) {
    // Two empty tubes, and one: the tighter boards are where forced pours and dead ends meet.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Board board =
            seed <= 12 ? RandomBoard(seed % 2 == 0 ? 4 : 3, 2, seed) : RandomBoard(5, 1, seed);
        const int expected = BruteForce(board);
        ASSERT_NE(expected, -2);
        const SolveResult best = Solver::Solve(board, Mode(SolveMode::Shortest));
        ASSERT_TRUE(best.decided) << "seed " << seed;
        if (expected < 0) {
            EXPECT_FALSE(best.solvable) << "seed " << seed;
            continue;
        }
        ExpectWinningReplay(board, best);
        EXPECT_EQ(best.length, expected) << "seed " << seed;
        EXPECT_TRUE(best.optimal);
    }
}

// The proof search on its own, not behind a first solution that may already be shortest.
TEST(IterativeSearch, FindsTheFewestPoursOrProvesThereIsNoWin) {
    for (unsigned seed = 1; seed <= 24; ++seed) {
        const Board board =
            seed <= 16 ? RandomBoard(seed % 2 == 0 ? 4 : 3, 2, seed) : RandomBoard(5, 1, seed);
        const int expected = BruteForce(board);
        ASSERT_NE(expected, -2);
        Colvane::Search::Phase out;
        ASSERT_TRUE(Colvane::Search::IterativeSearch(board, INT_MAX, SolveOptions{}, out));
        if (expected < 0) {
            EXPECT_FALSE(out.found) << "seed " << seed;
            continue;
        }
        ASSERT_TRUE(out.found) << "seed " << seed;
        SolveResult r;
        r.solvable = true;
        r.moves = out.moves;
        r.length = static_cast<int>(out.moves.size());
        ExpectWinningReplay(board, r);
        EXPECT_EQ(r.length, expected) << "seed " << seed;
        EXPECT_EQ(out.bound, expected);
        // Below the fewest pours there is nothing to find, and that is proven.
        Colvane::Search::Phase below;
        Colvane::Search::IterativeSearch(board, expected, SolveOptions{}, below);
        EXPECT_FALSE(below.found);
        EXPECT_TRUE(below.exhausted);
    }
}

// Where no pour is to spare the deepening keeps a single pour and leaves frozen tubes: on many
// small deals, tight ones (one empty tube) among them, its length is still the fewest pours.
TEST(IterativeSearch, ManySmallDealsMatchBreadthFirstSearch) {
    struct Shape {
        int colours;
        int empty;
    };
    const Shape shapes[] = {{3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1}};
    int won = 0;
    for (const Shape& shape : shapes) {
        for (unsigned seed = 100; seed < 116; ++seed) {
            const Board board = RandomBoard(shape.colours, shape.empty, seed);
            const int expected = BruteForce(board);
            ASSERT_NE(expected, -2);
            Colvane::Search::Phase out;
            ASSERT_TRUE(Colvane::Search::IterativeSearch(board, INT_MAX, SolveOptions{}, out));
            ASSERT_EQ(out.found, expected >= 0)
                << shape.colours << "+" << shape.empty << " seed " << seed;
            if (!out.found) continue;
            EXPECT_EQ(static_cast<int>(out.moves.size()), expected)
                << shape.colours << "+" << shape.empty << " seed " << seed;
            SolveResult r;
            r.solvable = true;
            r.moves = out.moves;
            r.length = expected;
            ExpectWinningReplay(board, r);
            ++won;
        }
    }
    EXPECT_GT(won, 40);  // most of them can be won, so lengths were compared
}

// The general search: A* over packed states, with no pour kept alone but the forced ones.
int GeneralShortest(const Board& board) {
    const Colvane::Search::PackedStart packed = Colvane::Search::Pack(board);
    const auto solve = [&](auto& packedBoard) {
        const Colvane::Search::Phase p = Colvane::Search::ShortestSearch(
            packedBoard, packed.codes.data(), INT_MAX, SolveOptions{});
        EXPECT_TRUE(p.found);
        return static_cast<int>(p.moves.size());
    };
    if (packed.bits == 4) {
        Colvane::Search::PackedBoard<4> b(packed.layout);
        return solve(b);
    }
    Colvane::Search::PackedBoard<8> b(packed.layout);
    return solve(b);
}

// Levels of the shipped table where a pour onto a colour's only tube, kept alone once a pour is
// to spare as well, misses the shortest win (that one pours the colour's tube away to free it).
TEST(IterativeSearch, AgreesWithTheGeneralSearchWhereAPourIsToSpare) {
    const Lists levels[] = {{{6, 7, 4, 9},
                             {7, 6, 1, 5},
                             {9, 2, 4, 11},
                             {7, 11, 3, 10},
                             {10, 0, 5, 7},
                             {10, 5, 3, 2},
                             {0, 1, 8, 2},
                             {6, 8, 11, 0},
                             {8, 8, 0, 9},
                             {9, 6, 3, 1},
                             {2, 3, 10, 11},
                             {1, 4, 4, 5},
                             {},
                             {}},
                            {{1, 7, 8, 7},
                             {3, 6, 8, 8},
                             {9, 2, 2, 4},
                             {3, 7, 5, 4},
                             {9, 3, 7, 11},
                             {1, 2, 0, 0},
                             {4, 10, 8, 11},
                             {9, 10, 11, 1},
                             {0, 4, 6, 9},
                             {10, 5, 0, 5},
                             {6, 5, 2, 11},
                             {3, 6, 10, 1},
                             {},
                             {}},
                            {{5, 3, 3, 0},
                             {5, 10, 7, 8},
                             {2, 3, 10, 10},
                             {8, 9, 3, 2},
                             {8, 11, 9, 7},
                             {9, 6, 11, 0},
                             {8, 9, 7, 5},
                             {6, 7, 4, 4},
                             {5, 6, 2, 11},
                             {0, 2, 4, 6},
                             {0, 10, 11, 4},
                             {},
                             {}}};
    for (const Lists& lists : levels) {
        const Board board = Board::FromColorLists(lists);
        Colvane::Search::Phase out;
        ASSERT_TRUE(Colvane::Search::IterativeSearch(board, INT_MAX, SolveOptions{}, out));
        ASSERT_TRUE(out.found);
        SolveResult r;
        r.solvable = true;
        r.moves = out.moves;
        r.length = static_cast<int>(out.moves.size());
        ExpectWinningReplay(board, r);
        EXPECT_EQ(r.length, GeneralShortest(board));
    }
}

// Positions where every pour of the first passes lowers the bound and home pours come in a row:
// a pass that makes them without listing their states must still see the pours it leaves out,
// or it takes "no win within the threshold" for "no win at all" and the first solution stands.
TEST(IterativeSearch, HomePoursInARowStillProveTheFewest) {
    const Lists positions[] = {{{10, 9, 4},
                                {1, 8, 11},
                                {1, 10, 2, 2},
                                {8, 6},
                                {4, 11, 8, 10},
                                {11, 4, 6, 2},
                                {8, 4, 9, 2},
                                {1, 10, 11, 1},
                                {6, 6},
                                {9, 9}},
                               {{2, 6, 9, 10},
                                {2, 2, 3, 4},
                                {6, 5, 11, 4},
                                {5, 11, 9, 4},
                                {10, 5, 6, 5},
                                {6, 11},
                                {3, 1, 1, 1},
                                {1, 2, 3, 3},
                                {4, 9, 10, 10},
                                {9},
                                {11}}};
    for (const Lists& lists : positions) {
        const Board board = Board::FromColorLists(lists);
        const int expected = GeneralShortest(board);
        Colvane::Search::Phase out;
        ASSERT_TRUE(Colvane::Search::IterativeSearch(board, INT_MAX, SolveOptions{}, out));
        ASSERT_TRUE(out.found);
        SolveResult r;
        r.solvable = true;
        r.moves = out.moves;
        r.length = static_cast<int>(out.moves.size());
        ExpectWinningReplay(board, r);
        EXPECT_EQ(r.length, expected);
        const SolveResult best = Solver::Solve(board, Mode(SolveMode::Shortest));
        ExpectWinningReplay(board, best);
        EXPECT_EQ(best.length, expected);
        EXPECT_TRUE(best.optimal);
    }
}

TEST(IterativeSearch, BudgetLeavesAProvenBoundAndOtherBoardsAreLeftAlone) {
    const Board board = RandomBoard(13, 2, 11);
    const SolveResult full = Solver::Solve(board, Mode(SolveMode::Shortest));
    ASSERT_TRUE(full.optimal);
    SolveOptions o;
    o.maxNodes = 50;
    Colvane::Search::Phase cut;
    ASSERT_TRUE(Colvane::Search::IterativeSearch(board, INT_MAX, o, cut));
    EXPECT_FALSE(cut.exhausted);
    EXPECT_LE(cut.bound, full.length);
    EXPECT_GE(cut.bound, Solver::LowerBound(board));
    if (cut.found) {
        EXPECT_EQ(static_cast<int>(cut.moves.size()), full.length);
    }
    Colvane::Search::Phase untouched;
    EXPECT_FALSE(Colvane::Search::IterativeSearch(
        Board::FromColorLists({{1, 1, 2}, {2, 2, 1, 1}, {2, 1}, {}}, 5), INT_MAX, o, untouched));
    EXPECT_FALSE(Colvane::Search::IterativeSearch(Board::FromColorLists({{1, 1, 2}, {2, 2, 1}, {}}),
                                                  INT_MAX, o, untouched));
    EXPECT_EQ(untouched.nodes, 0u);
}

TEST(Solver, FifteenTubeBoards) {
    for (unsigned seed : {7u, 99u, 2024u}) {
        const Board board = RandomBoard(13, 2, seed);
        ASSERT_EQ(board.TubeCount(), 15);
        const SolveResult fast = Solver::Solve(board, Mode(SolveMode::Fast));
        const SolveResult best = Solver::Solve(board, Mode(SolveMode::Shortest));
        ASSERT_TRUE(fast.decided);
        ASSERT_TRUE(best.decided);
        // These deals are winnable; both searches must find a win.
        ASSERT_TRUE(best.solvable) << "seed " << seed;
        ASSERT_TRUE(fast.solvable) << "seed " << seed;
        ExpectWinningReplay(board, fast);
        ExpectWinningReplay(board, best);
        EXPECT_TRUE(best.optimal);
        EXPECT_LE(best.length, fast.length);
        EXPECT_LE(Solver::LowerBound(board), best.length);
        EXPECT_GT(best.nodes, 0u);
        EXPECT_GT(best.startMoves, 0);
    }
}

TEST(Solver, TablesKeptBetweenSolvesGiveTheSameAnswers) {
    // Boards of different widths in turn, so each solve takes over tables another one sized.
    const std::vector<Board> boards{RandomBoard(13, 2, 7), RandomBoard(3, 2, 5),
                                    RandomBoard(6, 1, 3), RandomBoard(13, 2, 7)};
    std::vector<SolveResult> first;
    for (const Board& b : boards) first.push_back(Solver::Solve(b, Mode(SolveMode::Shortest)));
    Solver::ReleaseMemory();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const SolveResult again = Solver::Solve(boards[i], Mode(SolveMode::Shortest));
        EXPECT_EQ(again.solvable, first[i].solvable) << i;
        EXPECT_EQ(again.length, first[i].length) << i;
        EXPECT_EQ(again.moves, first[i].moves) << i;
        if (again.solvable) ExpectWinningReplay(boards[i], again);
    }
    EXPECT_EQ(first[0].moves, first[3].moves);
}

TEST(Solver, BudgetGivesBestFoundWithABound) {
    const Board board = RandomBoard(13, 2, 7);
    SolveOptions o = Mode(SolveMode::Shortest);
    const SolveResult full = Solver::Solve(board, o);
    ASSERT_TRUE(full.optimal);
    o.maxNodes = 3;
    const SolveResult cut = Solver::Solve(board, o);
    EXPECT_FALSE(cut.optimal);
    EXPECT_LE(cut.bound, full.length);
    EXPECT_GE(cut.bound, Solver::LowerBound(board));
    if (cut.solvable) {
        ExpectWinningReplay(board, cut);
        EXPECT_TRUE(cut.decided);
    } else {
        EXPECT_FALSE(cut.decided);
    }
}

TEST(Solver, FastBudgetLeavesItUndecided) {
    const Board board = RandomBoard(13, 2, 99);
    SolveOptions o = Mode(SolveMode::Fast);
    o.maxNodes = 2;
    const SolveResult cut = Solver::Solve(board, o);
    EXPECT_FALSE(cut.solvable);
    EXPECT_FALSE(cut.decided);
    EXPECT_TRUE(cut.moves.empty());
    EXPECT_EQ(cut.bound, Solver::LowerBound(board));
    EXPECT_LE(cut.nodes, 2u);
}

// The memory budget stops every engine: the four-layer one (20 colours, thousands of states),
// the deepening after it, and the general search on a board beyond 64 tubes. A table is
// checked as it grows, so it holds at most about twice the budget; without the budget the same
// boards are decided.
TEST(Solver, ByteBudgetLeavesItUndecidedWithinAboutTwiceTheBudget) {
    constexpr std::uint64_t kBudget = 64 << 10;
    // 20 colours, seed 1001: no win, proven in about 90,000 states.
    const Board boards[] = {RandomBoard(20, 2, 1001), RandomBoard(70, 2, 7)};
    for (const Board& board : boards) {
        for (const SolveMode mode : {SolveMode::Fast, SolveMode::Shortest}) {
            SolveOptions o = Mode(mode);
            o.maxBytes = kBudget;
            const SolveResult cut = Solver::Solve(board, o);
            EXPECT_FALSE(cut.decided) << board.TubeCount();
            EXPECT_FALSE(cut.solvable) << board.TubeCount();
            EXPECT_GE(cut.bytes, kBudget) << board.TubeCount();
            EXPECT_LE(cut.bytes, 2 * kBudget + (16 << 10)) << board.TubeCount();
        }
    }
    const SolveResult whole = Solver::Solve(boards[0], Mode(SolveMode::Fast));
    EXPECT_TRUE(whole.decided);
    EXPECT_FALSE(whole.solvable);
    EXPECT_GT(whole.bytes, kBudget);
}

TEST(Solver, UnsolvableBoardReportsItsDeadEnds) {
    const Board board = Board::FromColorLists({{3, 3, 2, 1}, {3, 2, 2, 1}, {3, 1, 2, 1}, {}});
    for (SolveMode mode : {SolveMode::Fast, SolveMode::Shortest}) {
        const SolveResult r = Solver::Solve(board, Mode(mode));
        EXPECT_TRUE(r.decided);
        EXPECT_FALSE(r.solvable);
        EXPECT_EQ(r.bound, 0);
        EXPECT_GT(r.deadEnds, 0u);
        EXPECT_EQ(r.nodes, r.stored);  // every reachable state looked at once
    }
}

TEST(Solver, StartMovesCountsLegalTapPairs) {
    const Board board = Board::FromColorLists({{1, 2}, {2}, {}, {}});
    // 0->1, 0->2, 0->3, 1->0, 1->2, 1->3.
    EXPECT_EQ(Solver::Solve(board).startMoves, 6);
}

TEST(Solver, BoardTooWideToEncodeThrows) {
    Lists lists;
    for (int c = 0; c < 17; ++c) lists.push_back({c, c, c, c});
    std::swap(lists[0][3], lists[1][3]);
    EXPECT_THROW(Solver::Solve(Board::FromColorLists(lists, 9)), std::invalid_argument);
    Lists wide{{1, 1, 2, 2}, {2, 2, 1, 1}};
    wide.resize(256);
    EXPECT_THROW(Solver::Solve(Board::FromColorLists(wide)), std::invalid_argument);
    wide.resize(255);
    EXPECT_TRUE(Solver::Solve(Board::FromColorLists(wide), Mode(SolveMode::Fast)).solvable);
}

}  // namespace

// Fast mode on deals of the classes the game and its growth use: every answer decided, every
// solution a winning replay, and the verdict the same as the shortest search's.
class FastDeals : public ::testing::TestWithParam<int> {};

TEST_P(FastDeals, SolutionsReplayAndVerdictsAgreeWithTheShortestSearch) {
    const int colors = GetParam();
    for (unsigned seed = 1000; seed < 1024; ++seed) {
        const Board board = RandomBoard(colors, 2, seed);
        const SolveResult fast = Solver::Solve(board, Mode(SolveMode::Fast));
        ASSERT_TRUE(fast.decided) << "seed " << seed;
        if (fast.solvable) {
            ExpectWinningReplay(board, fast);
            EXPECT_GE(fast.length, Solver::LowerBound(board)) << "seed " << seed;
        }
        // The shortest search proves its verdict on its own; it is slow on the largest boards.
        if (colors <= 13 && seed < 1006) {
            const SolveResult best = Solver::Solve(board, Mode(SolveMode::Shortest));
            ASSERT_TRUE(best.decided) << "seed " << seed;
            EXPECT_EQ(fast.solvable, best.solvable) << "seed " << seed;
            if (best.solvable) {
                EXPECT_LE(best.length, fast.length) << "seed " << seed;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, FastDeals, ::testing::Values(6, 9, 12, 13, 20));

// Small deals, some of them unwinnable (one empty tube), against the plain breadth-first search.
TEST(Solver, FastVerdictsMatchBreadthFirstSearchOnSmallDeals) {
    int unsolvable = 0;
    for (unsigned seed = 1; seed <= 48; ++seed) {
        const int colors = 3 + static_cast<int>(seed % 4 / 2);
        const Board board = RandomBoard(colors, seed % 2 == 0 ? 1 : 2, seed);
        const int expected = BruteForce(board);
        ASSERT_NE(expected, -2);
        const SolveResult fast = Solver::Solve(board, Mode(SolveMode::Fast));
        ASSERT_TRUE(fast.decided) << "seed " << seed;
        EXPECT_EQ(fast.solvable, expected >= 0) << "seed " << seed;
        if (expected < 0) {
            ++unsolvable;
            continue;
        }
        ExpectWinningReplay(board, fast);
        EXPECT_GE(fast.length, expected);
    }
    EXPECT_GT(unsolvable, 0);  // the set tests both verdicts
}

// The fast mode keeps its tables from one solve to the next; what a solve answers must not
// depend on what the same thread solved before.
TEST(Solver, FastAnswersDoNotDependOnEarlierSolves) {
    const Board small = RandomBoard(6, 2, 5);
    const SolveResult fresh = [&] {
        SolveResult r;
        std::thread([&] { r = Solver::Solve(small, Mode(SolveMode::Fast)); }).join();
        return r;
    }();
    for (const Board& before : {RandomBoard(20, 2, 1001), RandomBoard(13, 2, 1008)})
        Solver::Solve(before, Mode(SolveMode::Fast));
    const SolveResult after = Solver::Solve(small, Mode(SolveMode::Fast));
    EXPECT_EQ(after.moves, fresh.moves);
    EXPECT_EQ(after.nodes, fresh.nodes);
    EXPECT_EQ(after.stored, fresh.stored);
    Solver::ReleaseMemory();
    const SolveResult released = Solver::Solve(small, Mode(SolveMode::Fast));
    EXPECT_EQ(released.moves, fresh.moves);
    EXPECT_EQ(released.nodes, fresh.nodes);
}

// The fast mode gives up on its first passes and starts over in another order, keeping only
// the states it proved dead. Deals with one empty tube are mostly lost, and many take more
// states than a pass; the verdict must still be the one the shortest search proves.
TEST(Solver, FastVerdictsAfterRestartsAgreeWithTheShortestSearch) {
    int restarted = 0;
    for (int colors : {12, 13}) {
        for (unsigned seed = 1000; seed < 1020; ++seed) {
            const Board board = RandomBoard(colors, 1, seed);
            const SolveResult fast = Solver::Solve(board, Mode(SolveMode::Fast));
            const SolveResult best = Solver::Solve(board, Mode(SolveMode::Shortest));
            ASSERT_TRUE(fast.decided) << colors << " seed " << seed;
            ASSERT_TRUE(best.decided) << colors << " seed " << seed;
            EXPECT_EQ(fast.solvable, best.solvable) << colors << " seed " << seed;
            if (fast.solvable) ExpectWinningReplay(board, fast);
            restarted += fast.nodes > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(restarted, 0);  // some of them outlast the first pass
}

// A deal whose greedy order first walks into a dead corner of thousands of states: the answer
// comes from a later pass, replays, and is the same however often and after what it is asked.
TEST(Solver, FastRestartsGiveTheSameAnswerEveryTime) {
    const Board board = RandomBoard(13, 2, 1011);
    const SolveResult first = Solver::Solve(board, Mode(SolveMode::Fast));
    ExpectWinningReplay(board, first);
    EXPECT_GT(first.nodes, 100u);
    Solver::Solve(RandomBoard(13, 1, 1003), Mode(SolveMode::Fast));
    const SolveResult again = Solver::Solve(board, Mode(SolveMode::Fast));
    EXPECT_EQ(again.moves, first.moves);
    EXPECT_EQ(again.nodes, first.nodes);
}

// Boards of up to 16 tubes take the first pass on tables of fixed size and go on in the whole
// engine only when that pass does not settle them; a budget under a megabyte leaves them to the
// whole engine from the start. Both ways must give the same answer after the same states:
// first passes that win, ones that give up (later passes), ones that find nothing (the search
// with every pour), node budgets that cut, and boards of every shape the engine takes.
TEST(Solver, FirstPassOnFixedTablesAnswersAsTheWholeEngine) {
    struct Case {
        Board board;
        std::uint64_t maxNodes;
    };
    std::vector<Case> cases;
    for (const int colors : {6, 9, 12, 13, 14})
        for (unsigned seed = 1000; seed < 1030; ++seed)
            cases.push_back({RandomBoard(colors, 16 - colors >= 2 ? 2 : 1, seed), 20'000'000});
    for (const int colors : {12, 13})
        for (unsigned seed = 1000; seed < 1008; ++seed)
            cases.push_back({RandomBoard(colors, 1, seed), 20'000'000});
    for (const std::uint64_t budget : {2u, 60u, 150u})
        cases.push_back({RandomBoard(13, 2, 1011), budget});
    const Lists shapes[] = {
        {{1, 1, 1, 1}, {2, 2, 2, 2}, {}},      // won
        {{1, 2}, {2, 1, 1}, {2, 1, 2}, {}},    // part-filled tubes
        {{1, 2, 3}, {3, 2, 1}, {}},            // colours not in fours
        {{7, 9, 7, 9}, {9, 7, 9, 7}, {}, {}},  // colour ids not from 0
        {{1, 2, 1, 2, 1}, {2, 1, 2}, {}},      // a tube over four
    };
    for (const Lists& lists : shapes)
        cases.push_back({Board::FromColorLists(lists, 4), 20'000'000});
    int firstPass = 0, later = 0, lost = 0;
    for (const Case& c : cases) {
        SolveOptions small = Mode(SolveMode::Fast);
        small.maxNodes = c.maxNodes;
        SolveOptions whole = small;
        whole.maxBytes = (1u << 20) - 1;
        const SolveResult a = Solver::Solve(c.board, small);
        const SolveResult b = Solver::Solve(c.board, whole);
        const std::string what = c.board.StateString();
        EXPECT_EQ(a.solvable, b.solvable) << what;
        EXPECT_EQ(a.decided, b.decided) << what;
        EXPECT_EQ(a.moves, b.moves) << what;
        EXPECT_EQ(a.length, b.length) << what;
        EXPECT_EQ(a.optimal, b.optimal) << what;
        EXPECT_EQ(a.bound, b.bound) << what;
        EXPECT_EQ(a.nodes, b.nodes) << what;
        EXPECT_EQ(a.generated, b.generated) << what;
        EXPECT_EQ(a.stored, b.stored) << what;
        EXPECT_EQ(a.deadEnds, b.deadEnds) << what;
        EXPECT_EQ(a.startMoves, b.startMoves) << what;
        if (a.solvable) ExpectWinningReplay(c.board, a);
        (a.nodes <= 100 ? firstPass : later) += 1;
        lost += a.decided && !a.solvable ? 1 : 0;
    }
    // The cases reach every way out of the first pass.
    EXPECT_GT(firstPass, 100);
    EXPECT_GT(later, 10);
    EXPECT_GT(lost, 5);
}
