// The generator's plan and deals, the grade and its probes (checked against an exhaustive
// search of small levels), and the generator's determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <unordered_set>

#include "levels/generator/LevelGenerator.h"
#include "levels/generator/LevelGrade.h"
#include "levels/table/LevelCanon.h"

namespace {

using Colvane::Levels::GeneratedLevel;
using Colvane::Levels::LevelGenerator;
using Colvane::Levels::LevelGrade;
using Colvane::Levels::LevelPlan;
using Colvane::Rules::Board;

// The checks follow a level from its plan through the deal to its grade and its place in a
// generated run. Deals and runs use fixed seeds, so a failure repeats exactly. The grade is
// compared with WinnableStates, which uses nothing but Board, and then recounted along the
// solver's own moves. LevelsOf strips the grades from a run so that runs can be compared by their
// levels alone.
TEST(LevelGenerator, PlansFitThePlayfieldAndThePalette) {
    for (int i = 0; i < 3000; ++i) {
        const LevelPlan plan = LevelGenerator::Plan(i);
        EXPECT_GE(plan.colours, 1) << i;
        EXPECT_LE(plan.colours, LevelGenerator::kPaletteSize) << i;
        // A row of the level table has keys for 13 tubes of liquid; empty tubes come on top of
        // these, up to kMaxTubes.
        EXPECT_LE(plan.filled, 13) << i;
        EXPECT_LE(plan.filled + plan.empties, LevelGenerator::kMaxTubes) << i;
        EXPECT_GE(plan.candidates, 1) << i;
        // This picks the indices 4, 9, 14 and so on.
        if (i >= 2 && i % 5 == 4) {
            EXPECT_GE(plan.rankPercent, 50) << i;
        }
    }
    EXPECT_THROW(LevelGenerator::Plan(-1), std::invalid_argument);
}

TEST(LevelGenerator, DealsHoldFourOfEachColourAndNoCompleteTube) {
    // The first three numbers are colours, filled tubes and empty tubes. {7, 8, 1} deals 7 * 4 =
    // 28 layers into 8 tubes with room for 32, so filled tubes need not be full.
    const std::vector<LevelPlan> plans = {
        {3, 3, 2, 0, 1}, {7, 8, 1, 0, 1}, {12, 12, 2, 0, 1}, {12, 13, 1, 0, 1}, {5, 5, 1, 0, 1}};
    for (const LevelPlan& plan : plans) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const LevelDataSave level = LevelGenerator::Deal(plan, 9, 100, attempt);
            ASSERT_EQ(level.colorConfigs.size(),
                      static_cast<std::size_t>(plan.filled + plan.empties));
            std::map<int, int> counts;
            for (std::size_t t = 0; t < level.colorConfigs.size(); ++t) {
                const auto& ids = level.colorConfigs[t].colorids;
                EXPECT_LE(ids.size(), 4u);
                // The filled tubes come first: with {7, 8, 1}, tubes 0 to 7 hold liquid and tube 8
                // is empty.
                EXPECT_EQ(ids.empty(), t >= static_cast<std::size_t>(plan.filled));
                for (int id : ids) ++counts[id];
                // The size is tested first, so ids[0] is never read from an empty tube.
                EXPECT_FALSE(ids.size() == 4 && std::count(ids.begin(), ids.end(), ids[0]) == 4);
            }
            EXPECT_EQ(counts.size(), static_cast<std::size_t>(plan.colours));
            for (auto [id, n] : counts) {
                EXPECT_EQ(n, 4);
                EXPECT_GE(id, 0);
                EXPECT_LT(id, LevelGenerator::kPaletteSize);
            }
            EXPECT_EQ(level, LevelGenerator::Deal(plan, 9, 100, attempt));
        }
        EXPECT_NE(LevelGenerator::Deal(plan, 9, 100, 0), LevelGenerator::Deal(plan, 9, 100, 1));
    }
    // Each plan differs from an accepted one above in a single number: 13 colours instead of 12,
    // then 3 empty tubes instead of 2.
    EXPECT_THROW(LevelGenerator::Deal({13, 13, 1, 0, 1}, 1, 1, 0), std::invalid_argument);
    EXPECT_THROW(LevelGenerator::Deal({12, 12, 3, 0, 1}, 1, 1, 0), std::invalid_argument);
}

// Every position that can be reached, and which of them can still be won: the answer the
// grade's probes must agree with, found without the solver.
std::set<std::string> WinnableStates(const Board& start) {
    // For each position, the positions one pour away, all named by their StateString.
    std::map<std::string, std::vector<std::string>> next;
    std::map<std::string, Board> boards;
    std::queue<Board> open;
    open.push(start);
    boards.emplace(start.StateString(), start);
    while (!open.empty()) {
        // Copied out, because pop destroys the element that front refers to.
        const Board b = open.front();
        open.pop();
        auto& out = next[b.StateString()];
        for (int f = 0; f < b.TubeCount(); ++f)
            for (int t = 0; t < b.TubeCount(); ++t) {
                Board c = b;
                if (c.Pour(f, t) == 0) continue;
                out.push_back(c.StateString());
                // emplace reports true only for a position not met before, so each is queued once
                // and the search ends even where pours lead back.
                if (boards.emplace(c.StateString(), c).second) open.push(c);
            }
    }
    std::set<std::string> winnable;
    for (const auto& [key, b] : boards)
        if (b.IsWon()) winnable.insert(key);
    // Winnability spreads backwards from the won boards until a sweep adds nothing. If A leads to
    // B, B to a win, and A sorts first, the first sweep adds B, the second adds A and the third
    // ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [key, outs] : next)
            if (!winnable.count(key) && std::any_of(outs.begin(), outs.end(), [&](const auto& o) {
                    return winnable.count(o) > 0;
                })) {
                winnable.insert(key);
                grew = true;
            }
    }
    return winnable;
}

TEST(LevelGrade, ProbesAgreeWithAnExhaustiveSearch) {
    int checked = 0;
    int withTraps = 0;
    for (const LevelPlan& plan :
         std::vector<LevelPlan>{{3, 3, 1, 0, 1}, {4, 4, 1, 0, 1}, {3, 4, 1, 0, 1}}) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const LevelDataSave level = LevelGenerator::Deal(plan, 5, 7, attempt);
            const LevelGrade grade = LevelGrade::Of(level, 1'000'000);
            const Board start = LevelGrade::BoardOf(level);
            const std::set<std::string> winnable = WinnableStates(start);
            EXPECT_EQ(grade.solvable, winnable.count(start.StateString()) > 0);
            if (!grade.solvable) {
                EXPECT_EQ(grade.difficulty, 0);
                // With no winning moves there is nothing to replay.
                continue;
            }
            Board b = start;
            int pours = 0;
            int losing = 0;
            for (const auto& move : grade.moves) {
                // Counts the pours open at this position before the solver's move is made, so the
                // start is counted and the won board at the end is not.
                for (int f = 0; f < b.TubeCount(); ++f)
                    for (int t = 0; t < b.TubeCount(); ++t) {
                        Board c = b;
                        if (c.Pour(f, t) == 0) continue;
                        ++pours;
                        // Every position reached here was also reached by the search, so one
                        // absent from the set is truly lost and not merely unseen.
                        if (!winnable.count(c.StateString())) ++losing;
                    }
                ASSERT_GT(b.Pour(move.from, move.to), 0);
            }
            EXPECT_TRUE(b.IsWon());
            EXPECT_EQ(grade.length, static_cast<int>(grade.moves.size()));
            EXPECT_EQ(grade.pours, pours);
            EXPECT_EQ(grade.losingPours, losing);
            EXPECT_EQ(grade.trapBits > 0, losing > 0);
            ++checked;
            withTraps += losing > 0;
        }
    }
    // Of the 24 deals, enough must be solvable and hold a losing pour, or the comparisons above
    // would pass without testing much.
    EXPECT_GE(checked, 8);
    EXPECT_GE(withTraps, 3);
}

struct DifficultyCase {
    int length;
    int trapBits;
    uint64_t nodes;
    int difficulty;
};

TEST(LevelGrade, DifficultyWeighsLengthTrapsAndEffort) {
    // The rows fit 100 * length + 4 * trapBits + 200 * log2(nodes / length), with trapBits in
    // hundredths of a bit. The last one is 1000 + 600 + 300 = 1900.
    const std::vector<DifficultyCase> cases = {
        {0, 0, 0, 0},         // no solution
        {1, 0, 1, 100},       // the tutorial: one pour, nothing to get wrong
        {10, 0, 10, 1000},    // the search walked straight to the end
        {10, 0, 40, 1400},    // four positions per step: log2 4 = 2, weighted 2
        {10, 150, 10, 1600},  // 1.5 bits of traps, weighted 4
        {10, 150, 30, 1900},  // log2 3 read as 1.5: a straight line between powers of two
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelGrade::Difficulty(c.length, c.trapBits, c.nodes), c.difficulty)
            << c.length << " " << c.trapBits << " " << c.nodes;
}

TEST(LevelGrade, AnUnwinnableLevelHasNoGrade) {
    LevelDataSave stuck;
    // Both tubes are full, so no pour is possible and the answer is settled at the first position,
    // well within the limit of 1000.
    stuck.colorConfigs = {{{1, 1, 2, 1}}, {{2, 2, 1, 2}}};
    const LevelGrade grade = LevelGrade::Of(stuck, 1000);
    EXPECT_FALSE(grade.solvable);
    EXPECT_TRUE(grade.decided);
    EXPECT_EQ(grade.difficulty, 0);
}

std::vector<LevelDataSave> LevelsOf(const std::vector<GeneratedLevel>& generated) {
    std::vector<LevelDataSave> out;
    for (const auto& g : generated) out.push_back(g.level);
    return out;
}

TEST(LevelGenerator, ShortRunIsAPrefixOfALongerOneOnAnyThreadCount) {
    const auto longer = LevelsOf(LevelGenerator::Generate(16, 77, 4));
    const auto shorter = LevelsOf(LevelGenerator::Generate(11, 77, 1));
    ASSERT_EQ(longer.size(), 16u);
    ASSERT_EQ(shorter.size(), 11u);
    // This form of std::equal reads as many levels from the longer run as the shorter one has; the
    // size checks above make sure they exist.
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
    EXPECT_EQ(longer[0], LevelGenerator::Tutorial());
    EXPECT_EQ(longer[1], LevelGenerator::Tip());
    std::set<std::string> keys;
    for (const auto& level : longer) EXPECT_TRUE(keys.insert(LevelCanon::Key(level)).second);
}

TEST(LevelGenerator, RegenerateGivesTheLevelGenerateChose) {
    const auto levels = LevelsOf(LevelGenerator::Generate(14, 21));
    std::unordered_set<std::string> earlier;
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(LevelGenerator::Regenerate(i, 21, earlier, 2).level,
                  levels[static_cast<std::size_t>(i)])
            << i;
        // Added only after its own turn: a level already in the set would be passed over, as the
        // last check of this test shows.
        earlier.insert(LevelCanon::Key(levels[static_cast<std::size_t>(i)]));
    }
    // Knowing a level already, regeneration picks another one.
    EXPECT_NE(LevelGenerator::Regenerate(12, 21, {LevelCanon::Key(levels[12])}).level, levels[12]);
}

TEST(LevelGenerator, EveryGeneratedLevelIsSolvedAndGraded) {
    for (const auto& g : LevelGenerator::Generate(15, 3)) {
        EXPECT_TRUE(g.grade.solvable);
        EXPECT_GT(g.grade.difficulty, 0);
        // The same search budget has to be used here, since the node count enters the difficulty.
        EXPECT_EQ(g.grade.difficulty,
                  LevelGrade::Of(g.level, LevelGenerator::kSearchBudget).difficulty);
    }
}

}  // namespace
