// The `state` answer reflects the game: selection, busy tubes, corks and completion, the undo
// allowance and history, the extra-tube hint, the win, and the time.
#include <gtest/gtest.h>

#include "SimTables.h"
#include "app/sim/Simulator.h"
#include "levels/DataManager.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"
#include "screens/Tutorials.h"

namespace {

using Brimly::Sim::Button;
using Brimly::Sim::SimOptions;
using Brimly::Sim::Simulator;

// The table text is built from the given levels and `level` is an index into it, so callers pass
// at least `level` + 1 copies. The result is null when the sim does not start, hence the
// ASSERT_TRUE after each call.
std::unique_ptr<Simulator> Start(const std::vector<Brimly::SimTables::Level>& table, int level) {
    return Brimly::SimTables::Start(level, Brimly::SimTables::Table(table));
}

using Brimly::SimTables::Busy;

TEST(SimState, FollowsASelectionAPourAndItsUndo) {
    const Brimly::SimTables::Level level = {{2, 1, 1}, {2, 2, 2, 2}, {1}, {2}, {1}};
    // Three copies of the same level, so that index 2 exists.
    auto sim = Start(std::vector<Brimly::SimTables::Level>(3, level), 2);
    ASSERT_TRUE(sim);
    Json state = sim->State();
    EXPECT_EQ(state.GetInt("level", -1), 2);
    // Each tube lists its layers from the bottom up: [2,1,1] has a 1 on top, which is why it can
    // take the 1 poured from tube 2 below.
    EXPECT_EQ(state.Get("tubes").Dump(), "[[2,1,1],[2,2,2,2],[1],[2],[1]]");
    // The complete tube shows its cork from the start.
    EXPECT_EQ(state.Get("corks").Dump(), "[false,true,false,false,false]");
    EXPECT_EQ(state.Get("done").Dump(), "[false,true,false,false,false]");
    EXPECT_EQ(state.GetInt("backStep", -1), 3);
    EXPECT_EQ(state.GetInt("histories", -1), 0);
    // The fallback is the opposite of the expected value, here and in the other checks, so a field
    // missing from the state fails the test instead of passing by default.
    EXPECT_FALSE(state.GetBool("hint", true));

    sim->Tap(2);
    state = sim->State();
    EXPECT_EQ(state.GetInt("selected", -1), 2);
    // A lifted tube already counts as busy, before any pour begins.
    EXPECT_EQ(state.Get("busy").Dump(), "[false,false,true,false,false]");

    sim->Tap(0);  // [1] onto [2,1,1]
    state = sim->State();
    EXPECT_TRUE(state.Get("selected").IsNull());
    // Read before Settle, while the pour is still under way: the selection is already cleared, but
    // actions stay blocked until the pour has ended.
    EXPECT_FALSE(state.GetBool("canAction", true));
    ASSERT_TRUE(sim->Settle());
    state = sim->State();
    EXPECT_EQ(state.Get("tubes").Dump(), "[[2,1,1,1],[2,2,2,2],[],[2],[1]]");
    EXPECT_EQ(state.GetInt("histories", -1), 1);
    EXPECT_TRUE(state.GetBool("canAction", false));

    // The undo shows in the state at once, with no Settle in between. It uses up one of the
    // allowance (3 to 2) and removes the pour's history entry (1 to 0).
    sim->Press(Button::Undo);
    state = sim->State();
    EXPECT_EQ(state.Get("tubes").Dump(), "[[2,1,1],[2,2,2,2],[1],[2],[1]]");
    EXPECT_EQ(state.GetInt("backStep", -1), 2);
    EXPECT_EQ(state.GetInt("histories", -1), 0);
    EXPECT_NEAR(state.GetDouble("time", -1), sim->time(), 1e-6);
}

TEST(SimState, TapsAtScreenPixelsGoThroughTheRayCast) {
    const Brimly::SimTables::Level level = {{1, 1, 1}, {1}, {}};
    auto sim = Start(std::vector<Brimly::SimTables::Level>(3, level), 2);
    ASSERT_TRUE(sim);
    // Tube 2 is empty and is still expected to be selected by a tap.
    for (int tube = 0; tube < 3; ++tube) {
        const Vector2 p = sim->ScreenPointOf(tube);
        sim->TapXY(p.x, p.y);
        EXPECT_EQ(sim->Selected(), tube);
        sim->TapXY(5, 5);  // a corner of the screen, away from every tube: put down
        EXPECT_EQ(sim->Selected(), -1);
        // Putting a tube down takes time, so the busy flag is checked only once the sim has
        // settled.
        ASSERT_TRUE(sim->Settle());
        EXPECT_FALSE(Busy(*sim, tube));
    }
    // Tubes stand apart on the screen, in slot order from the left.
    EXPECT_LT(sim->ScreenPointOf(0).x, sim->ScreenPointOf(1).x);
    EXPECT_LT(sim->ScreenPointOf(1).x, sim->ScreenPointOf(2).x);
}

TEST(SimState, WhereAnswersThePixelsATapOnTheTubeUses) {
    const Brimly::SimTables::Level level = {{1, 1, 1}, {1}, {}};
    auto sim = Start(std::vector<Brimly::SimTables::Level>(3, level), 2);
    ASSERT_TRUE(sim);
    for (int tube = 0; tube < 3; ++tube) {
        Brimly::Sim::Command where;
        where.kind = Brimly::Sim::CommandKind::Where;
        where.index = tube;
        // The answer's x and y go straight back into TapXY, so the test fails if the two disagree
        // about screen coordinates.
        const Json at = sim->Execute(where);
        ASSERT_TRUE(at.Contains("x") && at.Contains("y")) << at.Dump();
        sim->TapXY(at.GetDouble("x", -1), at.GetDouble("y", -1));
        EXPECT_EQ(sim->Selected(), tube) << at.Dump();
        sim->TapXY(5, 5);
        ASSERT_TRUE(sim->Settle());
    }
    Brimly::Sim::Command beyond;
    beyond.kind = Brimly::Sim::CommandKind::Where;
    // Valid indices are 0 to 2, so 3 is the first one out of range; it is answered with an error
    // text.
    beyond.index = 3;
    EXPECT_EQ(sim->Execute(beyond).GetString("error", ""), "where: no tube 3 (the level has 3)");
}

TEST(SimState, ShowsTheHintWhenNoPourIsLeft) {
    // Both tubes are full, with tops 2 and 1 and no empty tube, so no pour is possible from the
    // start. The added empty tube gives room for one, and the hint goes.
    const Brimly::SimTables::Level stuck = {{1, 2, 1, 2}, {2, 1, 2, 1}};
    auto sim = Start(std::vector<Brimly::SimTables::Level>(3, stuck), 2);
    ASSERT_TRUE(sim);
    EXPECT_TRUE(sim->State().GetBool("hint", false));
    sim->Press(Button::AddTube);
    const Json state = sim->State();
    EXPECT_EQ(state.Get("tubes").Dump(), "[[1,2,1,2],[2,1,2,1],[]]");
    EXPECT_FALSE(state.GetBool("hint", true));
}

TEST(SimState, EveryFifthLevelHasFiveFreeUndos) {
    const Brimly::SimTables::Level level = {{1, 1, 1}, {1}, {}};
    // Indices count from 0, so index 4 is the fifth level. The sixth copy is there for the jump to
    // index 5, which has the usual three undos again.
    auto sim = Start(std::vector<Brimly::SimTables::Level>(6, level), 4);
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->State().GetInt("backStep", -1), 5);
    sim->Tap(1);
    // This pour makes tube 0 four layers of one colour and leaves the others empty, which wins the
    // level.
    sim->Tap(0);
    ASSERT_TRUE(sim->Settle());
    EXPECT_TRUE(sim->State().GetBool("won", false));
    // An empty string means the jump succeeded; otherwise the text is shown by the failed
    // assertion.
    ASSERT_EQ(sim->JumpToLevel(5), "");
    const Json state = sim->State();
    EXPECT_EQ(state.GetInt("level", -1), 5);
    EXPECT_EQ(state.GetInt("backStep", -1), 3);
    EXPECT_FALSE(state.GetBool("won", true));
    // Pressed while the win sequence still played: the new board takes taps at once.
    sim->Tap(1);
    sim->Tap(0);
    ASSERT_TRUE(sim->Settle());
    EXPECT_TRUE(sim->State().GetBool("won", false));
}

TEST(SimState, LevelOptionKeepsABrokenStoredRecordAside) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    // Stored before Create, so that the start finds a record it cannot parse.
    store->SetString(DataManager::UserDataKey, "{not a record");
    SimOptions options;
    options.seed = 1;
    options.level = 2;
    options.levelTable = Brimly::SimTables::FreeLevel({{1, 1, 1}, {1}, {}});
    std::string error;
    // Set up before Create, because the error to be counted is logged during the start.
    Debug::Capture log(true);
    auto sim = Simulator::Create(options, error, store);
    ASSERT_TRUE(sim) << error;
    EXPECT_EQ(sim->State().GetInt("level", -1), 2);
    // The unreadable text is kept unchanged under its own key, while the game starts at the level
    // asked for.
    EXPECT_EQ(store->GetString(DataManager::UserDataCorruptKey, ""), "{not a record");
    EXPECT_EQ(log.errors().size(), 1u);
}

// Counts the writes of the player record; a file store makes each one a flushed file.
class RecordWrites : public MemoryPreferenceStore {
  public:
    int writes = 0;
    void SetString(std::string_view key, std::string_view value) override {
        // Writes to other keys are stored but not counted.
        if (key == DataManager::UserDataKey) ++writes;
        // Passed on to the base class, so that the record can be read back at the end of the test.
        MemoryPreferenceStore::SetString(key, value);
    }
};

// A start on a given level writes the record once, already as the start leaves it: the first
// level keeps its tutorial, a player past the second has every step done.
TEST(SimState, LevelOptionWritesTheRecordOnce) {
    for (const int level : {0, 3}) {
        auto store = std::make_shared<RecordWrites>();
        SimOptions options;
        options.seed = 1;
        options.level = level;
        // Four copies, so that index 3, the higher of the two levels tried, exists.
        options.levelTable = Brimly::SimTables::Table(
            std::vector<Brimly::SimTables::Level>(4, {{1, 1, 1}, {1}, {}}));
        std::string error;
        auto sim = Simulator::Create(options, error, store);
        ASSERT_TRUE(sim) << error;
        const auto* tutorial = GameObject::FindObjectOfType<Tutorials>(true);
        ASSERT_TRUE(tutorial);
        ASSERT_FALSE(tutorial->tutorials.empty());
        EXPECT_EQ(sim->State().GetInt("level", -1), level);
        // Nothing has been played yet, so the count covers the start alone.
        EXPECT_EQ(store->writes, 1) << "level " << level;
        // An index equal to the number of tutorials means that all are done. Taking the size from
        // the scene keeps the test right when tutorials are added.
        const int steps = level == 0 ? 0 : static_cast<int>(tutorial->tutorials.size());
        // Compared as exact text, so field order and spacing matter: level 0 must give
        // {"CurrentLevel":0,"TutorialsIndex":0}.
        EXPECT_EQ(store->GetString(DataManager::UserDataKey, ""),
                  "{\"CurrentLevel\":" + std::to_string(level) +
                      ",\"TutorialsIndex\":" + std::to_string(steps) + "}");
    }
}

}  // namespace
