// Properties of the level table the game ships: the tutorial and tip levels, room for an added
// tube, no level won or half-won at the start, no repeats, and the difficulty ramp.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_set>
#include <vector>

#include "levels/generator/LevelGenerator.h"
#include "levels/generator/LevelGrade.h"
#include "levels/table/LevelCanon.h"
#include "levels/table/LevelTable.h"
#include "rules/Board.h"

namespace {

using Colvane::Levels::LevelGenerator;
using Colvane::Levels::LevelGrade;
using Colvane::Rules::Board;

const std::vector<LevelDataSave>& Shipped() {
    static const std::vector<LevelDataSave> levels = [] {
        std::ifstream in(BRIMLY_SOURCE_DIR "/assets/levels.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto loaded = LevelTable::Load(text.str(), error);
        if (!loaded) ADD_FAILURE() << error;
        return loaded.value_or(std::vector<LevelDataSave>{});
    }();
    return levels;
}

int Colours(const LevelDataSave& level) {
    std::set<int> colours;
    for (const auto& tube : level.colorConfigs)
        colours.insert(tube.colorids.begin(), tube.colorids.end());
    return static_cast<int>(colours.size());
}

TEST(ShippedTable, HasAThousandWellMadeLevels) {
    const auto& levels = Shipped();
    EXPECT_GE(levels.size(), 1000u);
    EXPECT_EQ(LevelTable::LevelCheckBug(levels), std::vector<std::string>{});
}

TEST(ShippedTable, EveryLevelLeavesASlotAndStartsUnsorted) {
    for (std::size_t i = 0; i < Shipped().size(); ++i) {
        const Board board = LevelGrade::BoardOf(Shipped()[i]);
        EXPECT_LE(board.TubeCount(), 14) << "level " << i + 1;
        for (const auto& tube : board.Tubes()) EXPECT_FALSE(tube.IsComplete()) << "level " << i + 1;
        EXPECT_FALSE(board.IsWon()) << "level " << i + 1;
    }
}

TEST(ShippedTable, NoTwoLevelsAreTheSamePuzzle) {
    std::set<std::string> keys;
    for (std::size_t i = 0; i < Shipped().size(); ++i)
        EXPECT_TRUE(keys.insert(LevelCanon::Key(Shipped()[i])).second) << "level " << i + 1;
}

TEST(ShippedTable, TutorialLevelIsWonByPouringTheFirstTubeIntoTheSecond) {
    ASSERT_FALSE(Shipped().empty());
    Board board = LevelGrade::BoardOf(Shipped()[0]);
    ASSERT_EQ(board.TubeCount(), 2);
    ASSERT_GT(board.Pour(0, 1), 0);
    EXPECT_TRUE(board.IsWon());
}

TEST(ShippedTable, TipLevelIsSmallAndShort) {
    ASSERT_GE(Shipped().size(), 2u);
    const LevelGrade grade = LevelGrade::Of(Shipped()[1], 100000);
    EXPECT_EQ(Colours(Shipped()[1]), 2);
    EXPECT_LE(Shipped()[1].colorConfigs.size(), 4u);
    EXPECT_TRUE(grade.optimal);
    EXPECT_LE(grade.length, 4);
}

TEST(ShippedTable, ColoursRampFromTwoToTwelve) {
    const auto& levels = Shipped();
    ASSERT_GE(levels.size(), 1000u);
    EXPECT_EQ(Colours(levels[1]), 2);
    // Means over chapters of twenty levels never fall, and the top reaches twelve colours.
    double previous = 0;
    int most = 0;
    for (std::size_t start = 0; start + 20 <= levels.size(); start += 20) {
        double sum = 0;
        for (std::size_t i = start; i < start + 20; ++i) {
            sum += Colours(levels[i]);
            most = std::max(most, Colours(levels[i]));
        }
        EXPECT_GE(sum / 20, previous - 0.25) << "chapter from level " << start + 1;
        previous = std::max(previous, sum / 20);
    }
    EXPECT_GE(most, 12);
    EXPECT_LE(Colours(levels[2]), 3);
}

// Grading costs a solve and a probe of every pour along the solution, so only stretches of the
// table are graded: the opening, where the ramp is steep, and a few later windows.
std::vector<int> Grades(std::size_t first, std::size_t last) {
    std::vector<int> grades(last - first);
    std::atomic<std::size_t> next{first};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < last;)
            grades[i - first] = LevelGrade::Of(Shipped()[i], 2'000'000).difficulty;
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(2u, std::thread::hardware_concurrency() / 2); ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return grades;
}

TEST(ShippedTable, FifthLevelsAreAmongTheHarderOfTheirNeighbourhood) {
    ASSERT_GE(Shipped().size(), 1000u);
    for (auto [first, last] :
         {std::pair<std::size_t, std::size_t>{2, 160}, {480, 540}, {940, 1000}}) {
        const std::vector<int> grades = Grades(first, last);
        for (std::size_t i = first + 5; i + 5 < last; ++i) {
            if (i % 5 != 4) continue;
            std::vector<int> window(grades.begin() + (i - 5 - first),
                                    grades.begin() + (i + 6 - first));
            std::nth_element(window.begin(), window.begin() + 5, window.end());
            EXPECT_GE(grades[i - first], window[5]) << "level " << i + 1;
        }
    }
}

TEST(ShippedTable, DifficultyRisesFromTheOpeningToTheEnd) {
    const std::vector<int> opening = Grades(2, 42);
    const std::vector<int> closing = Grades(960, 1000);
    auto mean = [](const std::vector<int>& v) {
        double sum = 0;
        for (int g : v) sum += g;
        return sum / static_cast<double>(v.size());
    };
    EXPECT_GT(*std::min_element(opening.begin(), opening.end()), 0);
    EXPECT_GT(mean(closing), 2.5 * mean(opening));
}

// The table's grades are facts about its levels: grading with the fast search answering the
// winnability questions and grading with the shortest search answering them agree on every
// level looked at, so a faster solver, or one that searches in another order, regenerates the
// same table.
TEST(ShippedTable, GradesAreTheSameWhicheverSearchAnswers) {
    ASSERT_GE(Shipped().size(), 1000u);
    std::vector<std::size_t> sample;
    for (std::size_t i = 0; i < 40; ++i) sample.push_back(i);
    for (std::size_t i = 99; i < 1000; i += 100) sample.push_back(i);
    for (std::size_t i : sample) {
        const LevelGrade fast = LevelGrade::Of(
            Shipped()[i], {Colvane::Search::SolveMode::Fast, LevelGenerator::kSearchBudget});
        const LevelGrade shortest = LevelGrade::Of(
            Shipped()[i],
            {Colvane::Search::SolveMode::Shortest, 2 * LevelGenerator::kSearchBudget});
        EXPECT_TRUE(fast.graded && fast.optimal) << "level " << i + 1;
        EXPECT_TRUE(fast.SameGrade(shortest)) << "level " << i + 1;
    }
}

// The table is `generate --count 1000 --seed 1`. Regenerating all of it is too slow for a
// sanitizer build, but a level depends only on the seed, its index and the levels before it, so
// levels spread over the whole table are regenerated one by one against the table's own earlier
// levels (the tool's test covers the first forty through the program). A change to the generator
// shows up here, and the table must then be regenerated (README.md); a change to the solver's
// search does not, as the grades are facts of the level (the test above).
TEST(ShippedTable, LevelsThroughoutMatchTheirRecipe) {
    const auto& levels = Shipped();
    ASSERT_GE(levels.size(), 1000u);
    std::unordered_set<std::string> earlier;
    std::size_t next = 0;
    for (std::size_t index : {44u, 141u, 233u, 329u, 502u, 667u, 784u, 903u, 999u}) {
        for (; next < index; ++next) earlier.insert(LevelCanon::Key(levels[next]));
        const auto regenerated = LevelGenerator::Regenerate(static_cast<int>(index), 1, earlier);
        EXPECT_EQ(regenerated.level, levels[index])
            << "level " << index + 1
            << " no longer matches its recipe; regenerate assets/levels.json (README.md)";
    }
}

}  // namespace
