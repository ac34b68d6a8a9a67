// Stars for a won level, judged against the fewest pours the level table proves: the state's
// `pours` and `stars`, the win card's line and stars, and the best kept in the preferences.
#include <gtest/gtest.h>

#include <string>

#include "SimTables.h"
#include "app/sim/CommandParser.h"
#include "app/sim/Simulator.h"
#include "levels/DataManager.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "screens/GameplayUI.h"

namespace {

using Brimly::Sim::Simulator;

// One tube short of full and a spare: won in one pour at best, 1 -> 2 of them.
const Brimly::SimTables::Level kLevel = {{0, 0, 0}, {0}, {}};

// The level at every index up to the first free one, each stating `fewest` pours.
std::string TableWithFewest(int fewest) {
    std::vector<LevelDataSave> levels(Brimly::SimTables::kFirstFreeLevel + 1,
                                      LevelDataSave::FromColorLists(kLevel));
    for (auto& level : levels) level.fewestPours = fewest;
    return LevelTable::Write(levels);
}

// Plays the pours (source, target), settling after each, then waits for the win card.
void Play(Simulator& sim, const std::vector<std::pair<int, int>>& pours) {
    for (const auto& [from, to] : pours) {
        sim.Tap(from);
        sim.Tap(to);
        ASSERT_TRUE(sim.Settle());
    }
    ASSERT_TRUE(sim.Won());
    sim.Wait(5);
}

int StarsShown() {
    int shown = 0;
    for (const auto& star : GameplayUI::Instance()->winStars)
        shown += star && star->activeInHierarchy() ? 1 : 0;
    return shown;
}

struct Case {
    int fewest;
    std::vector<std::pair<int, int>> pours;
    int count;
    int stars;
    std::string line;
};

class SimStars : public ::testing::TestWithParam<Case> {};

TEST_P(SimStars, CountAgainstTheFewestPours) {
    const Case& c = GetParam();
    auto sim =
        Brimly::SimTables::Start(Brimly::SimTables::kFirstFreeLevel, TableWithFewest(c.fewest));
    ASSERT_TRUE(sim);
    Json state = sim->State();
    EXPECT_EQ(state.GetInt("pours", -1), 0);
    EXPECT_TRUE(state.Get("stars").IsNull()) << "no stars before the win";
    Play(*sim, c.pours);
    state = sim->State();
    EXPECT_EQ(state.GetString("screen", ""), "win");
    EXPECT_EQ(state.GetInt("pours", -1), c.count);
    EXPECT_EQ(state.GetInt("stars", -1), c.stars);
    EXPECT_EQ(StarsShown(), c.stars);
    EXPECT_EQ(GameplayUI::Instance()->txtPours->text(), c.line);
    EXPECT_EQ(DataManager::Instance()->BestStars(Brimly::SimTables::kFirstFreeLevel), c.stars);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimStars,
    ::testing::Values(Case{1, {{1, 0}}, 1, 3, "1 pour, best 1"},
                      // Back and forth: four pours where one would do.
                      Case{1, {{1, 2}, {2, 1}, {1, 2}, {2, 0}}, 4, 1, "4 pours, best 1"},
                      Case{3, {{1, 2}, {2, 1}, {1, 2}, {2, 0}}, 4, 2, "4 pours, best 3"},
                      Case{4, {{1, 2}, {2, 1}, {1, 2}, {2, 0}}, 4, 3, "4 pours, best 4"},
                      // A table that does not know the fewest rates nothing.
                      Case{-1, {{1, 0}}, 1, 0, "1 pour"}));

TEST(SimStarsUndo, AnUndonePourDoesNotCount) {
    auto sim = Brimly::SimTables::Start(Brimly::SimTables::kFirstFreeLevel, TableWithFewest(1));
    ASSERT_TRUE(sim);
    sim->Tap(1);
    sim->Tap(2);
    ASSERT_TRUE(sim->Settle());
    EXPECT_EQ(sim->State().GetInt("pours", -1), 1);
    ASSERT_EQ(sim->Execute(Brimly::Sim::CommandParser::Parse("press undo").command).Dump(),
              R"({"ok":true})");
    EXPECT_EQ(sim->State().GetInt("pours", -1), 0);
    Play(*sim, {{1, 0}});
    EXPECT_EQ(sim->State().GetInt("stars", -1), 3);
    EXPECT_EQ(GameplayUI::Instance()->txtPours->text(), "1 pour, best 1");
}

// A second, poorer win keeps the better stars; an older preference file simply has none.
TEST(SimStarsBest, ThePoorerWinKeepsTheBest) {
    auto sim = Brimly::SimTables::Start(Brimly::SimTables::kFirstFreeLevel, TableWithFewest(1));
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->State().GetInt("bestStars", -1), 0);
    EXPECT_FALSE(PreferenceStore::Current().HasKey(DataManager::StarsKey));
    Play(*sim, {{1, 0}});
    EXPECT_EQ(sim->State().GetInt("bestStars", -1), 3);
    // Played again, as `level K` goes there: the next button's way.
    const auto again = Brimly::Sim::CommandParser::Parse(
        "level " + std::to_string(Brimly::SimTables::kFirstFreeLevel));
    ASSERT_EQ(sim->Execute(again.command).Dump(), R"({"ok":true})");
    Play(*sim, {{1, 2}, {2, 1}, {1, 2}, {2, 0}});
    EXPECT_EQ(sim->State().GetInt("stars", -1), 1);
    EXPECT_EQ(sim->State().GetInt("bestStars", -1), 3);
    EXPECT_EQ(PreferenceStore::Current().GetString(DataManager::StarsKey, ""), "003");
}

}  // namespace
