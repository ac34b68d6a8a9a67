// The generator's plan and deals, the grade and its probes (checked against an exhaustive
// search of small levels), and the generator's determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <unordered_set>

#include "levels/generator/LevelGenerator.h"
#include "levels/generator/LevelGrade.h"
#include "levels/generator/StateSpace.h"
#include "levels/table/LevelCanon.h"

namespace {

using Colvane::Levels::GeneratedLevel;
using Colvane::Levels::LevelGenerator;
using Colvane::Levels::LevelGrade;
using Colvane::Levels::LevelPlan;
using Colvane::Rules::Board;

TEST(LevelGenerator, PlansFitThePlayfieldAndThePalette) {
    for (int i = 0; i < 3000; ++i) {
        const LevelPlan plan = LevelGenerator::Plan(i);
        EXPECT_GE(plan.colours, 1) << i;
        EXPECT_LE(plan.colours, LevelGenerator::kPaletteSize) << i;
        EXPECT_LE(plan.filled, 13) << i;
        EXPECT_LE(plan.filled + plan.empties, LevelGenerator::kMaxTubes) << i;
        EXPECT_GE(plan.candidates, 1) << i;
        if (i >= 2 && i % 5 == 4) {
            EXPECT_GE(plan.rankPercent, 50) << i;
        }
    }
    EXPECT_THROW(LevelGenerator::Plan(-1), std::invalid_argument);
}

TEST(LevelGenerator, DealsHoldFourOfEachColourAndNoCompleteTube) {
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
                EXPECT_EQ(ids.empty(), t >= static_cast<std::size_t>(plan.filled));
                for (int id : ids) ++counts[id];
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
    EXPECT_THROW(LevelGenerator::Deal({13, 13, 1, 0, 1}, 1, 1, 0), std::invalid_argument);
    EXPECT_THROW(LevelGenerator::Deal({12, 12, 3, 0, 1}, 1, 1, 0), std::invalid_argument);
}

// Every position that can be reached, with the fewest pours that win it (none when it cannot
// be won): the answers the grade must agree with, found without the solver.
struct Exhaustive {
    std::map<std::string, int> distance;  // -1: cannot be won
    std::set<std::string> unordered;      // the positions with their tubes sorted

    explicit Exhaustive(const Board& start) {
        std::map<std::string, std::vector<std::string>> into;
        std::map<std::string, Board> boards{{start.StateString(), start}};
        std::queue<Board> open;
        open.push(start);
        while (!open.empty()) {
            const Board b = open.front();
            open.pop();
            for (int f = 0; f < b.TubeCount(); ++f)
                for (int t = 0; t < b.TubeCount(); ++t) {
                    Board c = b;
                    if (c.Pour(f, t) == 0) continue;
                    into[c.StateString()].push_back(b.StateString());
                    if (boards.emplace(c.StateString(), c).second) open.push(c);
                }
        }
        std::queue<std::string> back;
        for (const auto& [key, b] : boards) {
            distance[key] = b.IsWon() ? 0 : -1;
            if (b.IsWon()) back.push(key);
            unordered.insert(Unordered(b));
        }
        while (!back.empty()) {
            const std::string key = back.front();
            back.pop();
            for (const auto& from : into[key])
                if (distance[from] < 0) {
                    distance[from] = distance[key] + 1;
                    back.push(from);
                }
        }
    }
    int Of(const Board& b) const { return distance.at(b.StateString()); }
    // The position with its tubes sorted: the same for every order of the same tubes.
    static std::string Unordered(const Board& b) {
        std::vector<std::string> tubes;
        for (const auto& tube : b.Tubes()) tubes.push_back(tube.StateString());
        std::sort(tubes.begin(), tubes.end());
        std::string sorted;
        for (const auto& tube : tubes) sorted += tube + "|";
        return sorted;
    }
};

TEST(LevelGrade, AgreesWithAnExhaustiveSearch) {
    int checked = 0;
    int withTraps = 0;
    for (const LevelPlan& plan : std::vector<LevelPlan>{
             {3, 3, 1, 0, 1}, {4, 4, 1, 0, 1}, {3, 4, 1, 0, 1}, {3, 3, 2, 0, 1}}) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const LevelDataSave level = LevelGenerator::Deal(plan, 5, 7, attempt);
            const LevelGrade grade = LevelGrade::Of(level, 1'000'000);
            const Board start = LevelGrade::BoardOf(level);
            const Exhaustive all(start);
            EXPECT_TRUE(grade.graded);
            EXPECT_EQ(grade.solvable, all.Of(start) >= 0);
            if (!grade.solvable) {
                EXPECT_EQ(grade.difficulty, 0);
                continue;
            }
            EXPECT_EQ(grade.space, std::min<uint64_t>(all.unordered.size(), LevelGrade::kSpaceCap));
            EXPECT_EQ(grade.length, all.Of(start));
            // The way: at each position the first pour, in tube order, that keeps the shortest
            // length; every pour on offer there counted, the losing ones apart.
            Board b = start;
            int pours = 0;
            int losing = 0;
            std::set<std::string> dead;
            std::vector<Colvane::Search::Move> way;
            for (int left = all.Of(start); left > 0; --left) {
                std::optional<Colvane::Search::Move> next;
                for (int f = 0; f < b.TubeCount(); ++f)
                    for (int t = 0; t < b.TubeCount(); ++t) {
                        Board c = b;
                        const int n = c.Pour(f, t);
                        if (n == 0) continue;
                        ++pours;
                        if (all.Of(c) < 0) {
                            ++losing;
                            dead.insert(Exhaustive::Unordered(c));
                        }
                        if (!next && all.Of(c) == left - 1) next = Colvane::Search::Move{f, t, n};
                    }
                ASSERT_TRUE(next);
                way.push_back(*next);
                b.Pour(next->from, next->to);
            }
            EXPECT_TRUE(b.IsWon());
            EXPECT_EQ(grade.moves, way);
            EXPECT_EQ(grade.pours, pours);
            EXPECT_EQ(grade.losingPours, losing);
            EXPECT_EQ(grade.trapBits > 0, losing > 0);
            EXPECT_EQ(grade.deadEnds, static_cast<int>(dead.size()));
            ++checked;
            withTraps += losing > 0;
        }
    }
    EXPECT_GE(checked, 12);
    EXPECT_GE(withTraps, 3);
}

TEST(StateSpace, StopsAtItsCap) {
    const Board start = LevelGrade::BoardOf(LevelGenerator::Deal({4, 4, 2, 0, 1}, 5, 7, 0));
    const uint64_t all = Colvane::Levels::StateSpace::Count(start, 1'000'000);
    ASSERT_GT(all, 10u);
    EXPECT_EQ(Colvane::Levels::StateSpace::Count(start, all), all);
    EXPECT_EQ(Colvane::Levels::StateSpace::Count(start, all - 1), all - 1);
    EXPECT_EQ(Colvane::Levels::StateSpace::Count(start, 1), 1u);
    EXPECT_EQ(Colvane::Levels::StateSpace::Count(start, all + 5), all);
}

// The grade asks its questions of the solver in one of two ways (winnability from the first
// solution the fast search meets, or from the shortest search); the answers are facts about the
// level, so the grade, and with it the table, is the same either way. A solver that finds its
// answers faster or in another order changes nothing here.
TEST(LevelGrade, IsTheSameWhicheverSearchAnswers) {
    // Roomy and tight deals, part-filled tubes, few colours and many.
    const std::vector<LevelPlan> plans = {
        {4, 4, 2, 0, 1}, {6, 6, 1, 0, 1}, {7, 8, 1, 0, 1}, {9, 9, 2, 0, 1}, {12, 12, 2, 0, 1}};
    int graded = 0;
    for (const LevelPlan& plan : plans)
        for (int attempt = 0; attempt < 4; ++attempt) {
            const LevelDataSave level = LevelGenerator::Deal(plan, 11, 300, attempt);
            const LevelGrade fast =
                LevelGrade::Of(level, {Colvane::Search::SolveMode::Fast, 2'000'000});
            const LevelGrade shortest =
                LevelGrade::Of(level, {Colvane::Search::SolveMode::Shortest, 4'000'000});
            EXPECT_TRUE(fast.graded);
            EXPECT_TRUE(fast.SameGrade(shortest)) << LevelCanon::Key(level);
            EXPECT_EQ(fast.difficulty, shortest.difficulty);
            graded += fast.solvable;
        }
    EXPECT_GE(graded, 10);
}

struct DifficultyCase {
    int length;
    int trapBits;
    int partialPours;
    uint64_t space;
    int difficulty;
};

TEST(LevelGrade, DifficultyWeighsLengthTrapsPartialPoursAndRoom) {
    const std::vector<DifficultyCase> cases = {
        {0, 0, 0, 2, 0},         // no solution
        {1, 0, 0, 2, 200},       // the tutorial: one pour and one other position
        {10, 0, 0, 1, 1000},     // nowhere to go but the way
        {10, 0, 0, 16, 1400},    // sixteen positions: four bits
        {10, 150, 0, 1, 1600},   // 1.5 bits of traps, weighted 4
        {10, 0, 2, 1, 1100},     // two partial pours, half a pour each
        {10, 150, 0, 24, 2050},  // log2 24 read as 4.5: a straight line between powers of two
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelGrade::Difficulty(c.length, c.trapBits, c.partialPours, c.space),
                  c.difficulty)
            << c.length << " " << c.trapBits << " " << c.partialPours << " " << c.space;
}

TEST(LevelGrade, AnUnwinnableLevelHasNoGrade) {
    LevelDataSave stuck;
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
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
    EXPECT_EQ(longer[0].colorConfigs, LevelGenerator::Tutorial().colorConfigs);
    EXPECT_EQ(longer[0].fewestPours, 1);  // the tutorial's one pour
    EXPECT_EQ(longer[1].colorConfigs, LevelGenerator::Tip().colorConfigs);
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
        earlier.insert(LevelCanon::Key(levels[static_cast<std::size_t>(i)]));
    }
    // Knowing a level already, regeneration picks another one.
    EXPECT_NE(LevelGenerator::Regenerate(12, 21, {LevelCanon::Key(levels[12])}).level, levels[12]);
}

TEST(LevelGenerator, EveryGeneratedLevelIsSolvedAndGraded) {
    for (const auto& g : LevelGenerator::Generate(15, 3)) {
        EXPECT_TRUE(g.grade.solvable);
        EXPECT_TRUE(g.grade.graded);
        EXPECT_GT(g.grade.difficulty, 0);
        EXPECT_EQ(g.grade.difficulty,
                  LevelGrade::Of(g.level, LevelGenerator::kSearchBudget).difficulty);
        // The proven fewest pours go into the table with the level.
        EXPECT_TRUE(g.grade.optimal);
        EXPECT_EQ(g.level.fewestPours, g.grade.length);
    }
}

}  // namespace
