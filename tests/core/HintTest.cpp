// The hint: its pour, followed from a level's start, wins in exactly the proven fewest pours;
// boards without a way, won boards and the budget's fallback; and the H key's lift and pulse
// in the game scene.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PlayFixture.h"
#include "core/Hint.h"
#include "core/HintKey.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/scene/GameObject.h"
#include "rules/Board.h"
#include "solver/Solver.h"

namespace {

using Colvane::Gameplay::Hint;
using Colvane::Gameplay::HintAnswer;
using Colvane::Gameplay::HintKey;
using Colvane::Rules::Board;
namespace Search = Colvane::Search;

std::vector<LevelDataSave> Shipped() {
    std::ifstream in(BRIMLY_SOURCE_DIR "/assets/levels.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto levels = LevelTable::Load(text.str(), error);
    EXPECT_TRUE(levels) << error;
    return levels.value_or(std::vector<LevelDataSave>{});
}

Board BoardOf(const LevelDataSave& level) {
    return Board::FromColorLists(level.ColorLists());
}

int Shortest(const Board& board) {
    const Search::SolveResult r = Search::Solver::Solve(board);
    EXPECT_TRUE(r.optimal);
    return r.length;
}

TEST(Hint, FollowedFromTheStartWinsEachOfTheFirstHundredLevelsInTheFewestPours) {
    const auto levels = Shipped();
    ASSERT_GE(levels.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        Board board = BoardOf(levels[i]);
        const int fewest = Shortest(board);
        int pours = 0;
        while (!board.IsWon() && pours <= fewest) {
            const HintAnswer hint = Hint::For(board);
            ASSERT_TRUE(hint.found) << "level " << i + 1 << ": " << hint.why;
            EXPECT_TRUE(hint.shortest) << "level " << i + 1;
            ASSERT_GT(board.Pour(hint.from, hint.to), 0) << "level " << i + 1;
            ++pours;
        }
        EXPECT_TRUE(board.IsWon()) << "level " << i + 1;
        EXPECT_EQ(pours, fewest) << "level " << i + 1;
    }
}

TEST(Hint, SaysWhyWhenThereIsNoPour) {
    struct Case {
        std::vector<std::vector<int>> tubes;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{{1, 1, 2, 1}, {2, 2, 1, 2}}, "no solution without an undo or an extra tube"},
        // Tables can hold levels that start sorted or empty; no pour wins them (full tubes are
        // corked).
        {{{1, 1, 1, 1}, {}, {2, 2, 2, 2}},
         "the level starts sorted, so there is no pour to make and it cannot be won"},
        {{{}, {}}, "the level holds no liquid, so there is nothing to pour and it cannot be won"},
    };
    for (const Case& c : cases) {
        const Board board = Board::FromColorLists(c.tubes);
        const HintAnswer hint = Hint::For(board);
        EXPECT_FALSE(hint.found);
        EXPECT_EQ(hint.why, c.why);
        EXPECT_EQ(Hint::WhyUnwinnable(board), board.IsWon() ? c.why : "");
    }
}

// Past its budget the hint answers from the fast search: still a pour that keeps the level
// winnable, and exactly the solver's answer under that budget.
TEST(Hint, PastItsBudgetAnswersFromTheFastSearch) {
    const auto levels = Shipped();
    ASSERT_GE(levels.size(), 1000u);
    // Proving a way shortest takes more states than finding one, so some budget of each
    // doubling series falls between the two.
    int fallbacks = 0;
    for (std::size_t i = 900; i < 1000; i += 10) {
        const Board board = BoardOf(levels[i]);
        for (std::uint64_t budget = 16; budget <= 8192; budget *= 2) {
            const HintAnswer hint = Hint::For(board, budget);
            Search::SolveOptions o;
            o.maxNodes = budget;
            o.maxStates = budget;
            const Search::SolveResult r = Search::Solver::Solve(board, o);
            ASSERT_EQ(hint.found, r.solvable) << "level " << i + 1;
            if (!hint.found) {
                EXPECT_EQ(hint.why, "no solution found within the search budget");
                continue;
            }
            EXPECT_EQ(hint.from, r.moves.front().from);
            EXPECT_EQ(hint.to, r.moves.front().to);
            EXPECT_EQ(hint.shortest, r.optimal);
            Board next = board;
            ASSERT_GT(next.Pour(hint.from, hint.to), 0);
            EXPECT_TRUE(Search::Solver::Solve(next).solvable) << "level " << i + 1;
            fallbacks += !hint.shortest;
        }
    }
    EXPECT_GT(fallbacks, 0);
}

// The first level's tutorial lets one tube be tapped first: the hint pours from it, and says
// so when no pour from the tubes allowed leads anywhere.
TEST(Hint, PoursOnlyFromTubesThatMayBeLifted) {
    const Board board = Board::FromColorLists({{0}, {0, 0, 0}});
    struct Case {
        int liftable;
        int from, to;
    };
    for (const Case c : {Case{0, 0, 1}, Case{1, 1, 0}}) {
        const HintAnswer hint =
            Hint::For(board, Hint::kNodeBudget, [&](int t) { return t == c.liftable; });
        ASSERT_TRUE(hint.found) << c.liftable;
        EXPECT_EQ(hint.from, c.from);
        EXPECT_EQ(hint.to, c.to);
    }
    const HintAnswer none = Hint::For(board, Hint::kNodeBudget, [](int) { return false; });
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.why, "no pour the tutorial allows leads to a win");
}

class HintKeyTest : public PlayFixture {
  protected:
    // Two colours crossed and a spare tube: three pours. Level index 2, past the tutorials.
    void SetUp() override {
        const Level level = {{0, 0, 1, 1}, {1, 1, 0, 0}, {}};
        Play({level, level, level}, 2);
        key = ui().hintKey.Get();  // the scene's own
    }
    void PressH() {
        host->KeyDown(KeyCode::H);
        host->Step();
        host->KeyUp(KeyCode::H);
        host->Step();
    }
    int Lifted() {
        for (int i = 0; i < tubes(); ++i)
            if (game().currentCollection.Get() == &tube(i)) return i;
        return -1;
    }
    HintKey* key = nullptr;
};

TEST_F(HintKeyTest, LiftsTheSourceAndPulsesTheTargetUntilTheLevelIsWon) {
    const int fewest = Shortest(game().CurrentBoard());
    int pours = 0;
    while (!game().isWin && pours <= fewest) {
        const HintAnswer hint = Hint::For(game().CurrentBoard());
        ASSERT_TRUE(hint.found);
        const Vector3 rest = tube(hint.to).transform()->localScale();
        PressH();
        EXPECT_EQ(Lifted(), hint.from);
        EXPECT_GT(tube(hint.to).transform()->localScale().x, rest.x);  // the pulse is on
        host->Advance(HintKey::kPulseTime);
        EXPECT_EQ(tube(hint.to).transform()->localScale(), rest);  // and over
        Tap(hint.to);
        Settle();
        ++pours;
    }
    EXPECT_TRUE(game().isWin);
    EXPECT_EQ(pours, fewest);
}

// On the first level the tutorial's first step holds the full tube still: H lifts the other,
// though pouring the full one over would win as fast.
TEST_F(HintKeyTest, OnTheTutorialLevelLiftsTheTubeTheTutorialAllows) {
    tutorialsIndex = 0;
    Play({{{1}, {1, 1, 1}}, {{1}, {1, 1, 1}}});
    PressH();
    ASSERT_NE(Lifted(), -1);
    EXPECT_EQ(tube(Lifted()).GetCurrentState(), (std::vector<int>{1}));
}

TEST_F(HintKeyTest, WaitsWhileAPourIsUnderWayAndPutsDownAnotherLiftedTube) {
    Pour(0, 2);
    const HintAnswer busy = key->Show();
    EXPECT_FALSE(busy.found);
    EXPECT_EQ(busy.why, "a pour is under way");
    Settle();
    const HintAnswer hint = Hint::For(game().CurrentBoard());
    ASSERT_TRUE(hint.found);
    const int other = hint.from == 0 ? 1 : 0;
    Tap(other);
    host->Advance(0.5);
    ASSERT_EQ(Lifted(), other);
    EXPECT_TRUE(key->Show().found);
    EXPECT_EQ(Lifted(), hint.from);
}

// The key is heard without a per-frame update, so a still board with the key on it idles.
TEST_F(HintKeyTest, AStillBoardWithTheKeyIdles) {
    Settle();
    int idle = 0;
    for (int frame = 0; frame < 240 && idle < 30; ++frame) {
        host->Step();
        idle = host->engine().lastFrameActive() ? 0 : idle + 1;
    }
    EXPECT_EQ(idle, 30);
    PressH();
    EXPECT_GE(Lifted(), 0);
}

}  // namespace
