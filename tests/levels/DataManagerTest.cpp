// DataManager through the real parser and a memory preference store: creation order, the
// player record and its faults, lookups, advancing, switches and the table check.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "levels/DataManager.h"
#include "levels/table/EmbeddedLevels.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"

namespace {

// A table of `count` one-colour levels; level k has k + 1 tubes' worth of layers so that
// levels can be told apart.
std::string TableOf(int count) {
    // Each level has one tube with a single layer, one with three layers of the same colour and
    // one empty tube, so its four layers make exactly one full tube. The colour id is k % 12, so
    // level 14 uses colour 2.
    std::vector<LevelDataSave> levels(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        levels[static_cast<std::size_t>(k)].colorConfigs = {
            {{k % 12}}, {{k % 12, k % 12, k % 12}}, {}};
    return LevelTable::Write(levels);
}

// Gives each test its own engine and a preference store in memory. A test that needs a stored
// record writes it to store_ before calling Make, because the manager reads the record while it is
// being created.
class DataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store_ = std::make_shared<MemoryPreferenceStore>();
        // SetCurrent answers the store it replaces, which is kept so that TearDown can put it
        // back.
        previous_ = PreferenceStore::SetCurrent(store_);
    }
    void TearDown() override {
        // The engine goes first, while the test's store is still current, so objects torn down
        // with it can't reach the store that is put back next.
        engine_.reset();
        PreferenceStore::SetCurrent(previous_);
    }

    // A DataManager whose table text is set before its creation step, as a scene would.
    DataManager* Make(const std::string& table) {
        // The scope holds the creation step back until it closes on return. Without it the manager
        // would load before levelDataJson is set; with it the caller gets a manager that has
        // already read its table and record.
        Engine::BuildScope scope(*engine_);
        DataManager* manager = GameObject::Create("DataManager")->AddComponent<DataManager>();
        manager->levelDataJson = table;
        return manager;
    }

    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
    std::shared_ptr<MemoryPreferenceStore> store_;
    std::shared_ptr<PreferenceStore> previous_;
};

TEST_F(DataManagerTest, FirstOneBecomesTheInstanceAndSurvivesSceneChanges) {
    EXPECT_EQ(DataManager::Instance(), nullptr);
    DataManager* first = Make(TableOf(3));
    EXPECT_EQ(DataManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->scene().handle, Engine::kDontDestroyOnLoadScene);
    // A second manager doesn't take over while the first one lives.
    DataManager* second = Make(TableOf(3));
    EXPECT_EQ(DataManager::Instance(), first);
    EXPECT_NE(second, nullptr);
    GameObject::Destroy(first->gameObject());
    // Destroy takes effect in the engine's step, so a frame must run before the instance is seen
    // to be gone.
    engine_->Step(1.0 / 60);
    EXPECT_EQ(DataManager::Instance(), nullptr);
}

TEST_F(DataManagerTest, FirstRunStartsFreshAndWritesNothing) {
    DataManager* manager = Make(TableOf(3));
    EXPECT_EQ(manager->userData, (DataManager::UserData{0, 0}));
    // Loading without a record must not create one; the key appears only with a save.
    EXPECT_FALSE(store_->HasKey(DataManager::UserDataKey));
    ASSERT_EQ(manager->levelDataSaves().size(), 3u);
}

// One stored text and what loading makes of it. When an error is expected, the record falls back
// to 0, 0 as a whole; no member of a faulty record is kept.
struct RecordCase {
    const char* name;
    std::string stored;
    DataManager::UserData expected;
    // The error line logged, if any.
    std::optional<std::string> error;
    bool keptAsCorrupt;
};

// The tests compare the full line, so a change of wording in DataManager has to be made here too.
// It covers text that doesn't parse as well as members that are no integers.
const std::string kCorruptLine =
    "Player record under \"UserDataKey\" is not a record of two integers; starting a new one, the "
    "old text is kept under \"UserDataKey.corrupt\"";

// Builds the line for faults that are named one by one, such as "has CurrentLevel -1, below 0".
std::string Aside(const std::string& why) {
    return "Player record under \"UserDataKey\" " + why +
           "; starting a new one, the old text is kept under \"UserDataKey.corrupt\"";
}

class StoredRecord : public DataManagerTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(StoredRecord, LoadsOrStartsFreshKeepingTheText) {
    const RecordCase& c = GetParam();
    store_->SetString(DataManager::UserDataKey, c.stored);
    // The capture opens before Make because the error is logged during the creation step.
    Debug::Capture log(true);
    // With 20 levels the valid indices are 0 to 19, so the record with 19 loads and the one with
    // 20 is refused.
    DataManager* manager = Make(TableOf(20));
    EXPECT_EQ(manager->userData, c.expected);
    if (c.error) {
        EXPECT_EQ(log.errors(), std::vector<std::string>{*c.error});
    } else {
        EXPECT_TRUE(log.errors().empty());
    }
    // Loading never writes the record itself; a broken one is also copied aside.
    EXPECT_EQ(store_->GetString(DataManager::UserDataKey), c.stored);
    // A key that was never written reads as the empty string, which is how a record that loaded
    // well shows that nothing was copied aside.
    EXPECT_EQ(store_->GetString(DataManager::UserDataCorruptKey), c.keptAsCorrupt ? c.stored : "");
    // Index -1 asks for the current level. Even after a broken record there must be one to play.
    EXPECT_NE(manager->GetLevelConfig(-1), nullptr);
}

// A null or absent member counts as 0. Member names are case-sensitive, so "currentlevel":4
// doesn't replace the 19. 4294967296 is 2^32, which cut down to 32 bits would pass as 0, so it has
// to be refused by its range. NegativeLevel loses its valid TutorialsIndex of 2 along with the bad
// level. The 5000 nested arrays must end in the ordinary error line like any other broken text.
INSTANTIATE_TEST_SUITE_P(
    DataManager, StoredRecord,
    ::testing::Values(
        RecordCase{"Both", R"({"CurrentLevel":12,"TutorialsIndex":3})", {12, 3}, {}, false},
        RecordCase{"NoTutorialIndex", R"({"CurrentLevel":2})", {2, 0}, {}, false},
        RecordCase{
            "NullAndOtherOrder", R"({"TutorialsIndex":1,"CurrentLevel":null})", {0, 1}, {}, false},
        RecordCase{"UnknownMembersIgnored",
                   R"({"CurrentLevel":19,"x":"y","currentlevel":4})",
                   {19, 0},
                   {},
                   false},
        RecordCase{"Array", "[12,3]", {0, 0}, kCorruptLine, true},
        RecordCase{"NotJson", "{\"CurrentLevel\":1", {0, 0}, kCorruptLine, true},
        RecordCase{"Text", "hello", {0, 0}, kCorruptLine, true},
        RecordCase{"StringMember", R"({"CurrentLevel":"3"})", {0, 0}, kCorruptLine, true},
        RecordCase{"FractionMember", R"({"CurrentLevel":1.5})", {0, 0}, kCorruptLine, true},
        RecordCase{"HugeMember", R"({"TutorialsIndex":4294967296})", {0, 0}, kCorruptLine, true},
        RecordCase{"NegativeLevel",
                   R"({"CurrentLevel":-1,"TutorialsIndex":2})",
                   {0, 0},
                   Aside("has CurrentLevel -1, below 0"),
                   true},
        RecordCase{"NegativeTutorialStep",
                   R"({"CurrentLevel":1,"TutorialsIndex":-3})",
                   {0, 0},
                   Aside("has TutorialsIndex -3, below 0"),
                   true},
        RecordCase{"LevelAtTheEnd",
                   R"({"CurrentLevel":20,"TutorialsIndex":9})",
                   {0, 0},
                   Aside("has CurrentLevel 20, beyond the level table (20 levels)"),
                   true},
        RecordCase{"DeeplyNested",
                   std::string(5000, '[') + std::string(5000, ']'),
                   {0, 0},
                   kCorruptLine,
                   true},
        RecordCase{"LastLevel", R"({"CurrentLevel":19,"TutorialsIndex":2})", {19, 2}, {}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DataManagerTest, RecordOfAnotherKindIsKeptAsideAsJsonText) {
    // Here the stored value is itself an object, a number, an array or a boolean, not a text. The
    // first one would load well as a text and is refused only for its kind.
    for (const std::string& stored :
         {std::string(R"({"CurrentLevel":3,"TutorialsIndex":1})"), std::string("42"),
          std::string("[1,2]"), std::string("true")}) {
        Json values;
        std::string error;
        ASSERT_TRUE(Json::Parse(R"({"UserDataKey":)" + stored + "}", values, error)) << error;
        store_ = std::make_shared<MemoryPreferenceStore>(values);
        // The answer of SetCurrent is ignored on purpose: previous_ must go on holding the store
        // from before the test, which TearDown puts back.
        PreferenceStore::SetCurrent(store_);
        Debug::Capture log(true);
        DataManager* manager = Make(TableOf(5));
        EXPECT_EQ(manager->userData, (DataManager::UserData{0, 0})) << stored;
        EXPECT_EQ(log.errors(),
                  std::vector<std::string>{Aside("is not a text (found " + stored + ")")});
        // The value is kept as its JSON text, so the number 42 is read back as the string "42".
        EXPECT_EQ(store_->GetString(DataManager::UserDataCorruptKey), stored);
    }
}

struct TableCase {
    const char* name;
    std::string text;
};

class BrokenTable : public DataManagerTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(BrokenTable, LogsWhereAndPlaysTheBuiltInTable) {
    std::string expected;
    // The expected line is taken from the parser itself, so this test needs no copy of the
    // messages. It also proves that the text really is broken.
    ASSERT_FALSE(LevelTable::Load(GetParam().text, expected).has_value());
    std::string unused;
    const auto embedded = LevelTable::Load(EmbeddedLevelsJson(), unused);
    ASSERT_TRUE(embedded.has_value()) << unused;
    Debug::Capture log(true);
    DataManager* manager = Make(GetParam().text);
    EXPECT_EQ(log.errors(), std::vector<std::string>{expected});
    // A broken table is replaced as a whole by the built-in one; rows that were read before the
    // fault aren't kept.
    EXPECT_EQ(manager->levelDataSaves(), *embedded);
    ASSERT_NE(manager->GetLevelConfig(-1), nullptr);
}

// The faults lie at different depths: the outermost value, a row, a layer's value and the missing
// closing bracket.
INSTANTIATE_TEST_SUITE_P(
    DataManager, BrokenTable,
    ::testing::Values(TableCase{"Unauthored", ""}, TableCase{"Object", R"({"Level":1})"},
                      TableCase{"RowNotObject", R"([{"total_pipe":1,"pipe_1_1":0},7])"},
                      TableCase{"BadValue", R"([{"total_pipe":1,"pipe_1_1":[0]}])"},
                      TableCase{"Truncated", R"([{"total_pipe":1,"pipe_1_1":0})"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DataManagerTest, RowsWithoutTubesCloseUpTheTable) {
    // The second row has total_pipe 0 and the third has none, so both are dropped and the fourth
    // becomes index 1. Inside that row the gap at pipe 3 closes as well: colour 6 of pipe 4 moves
    // to index 2, and empty tubes fill up the end to the five asked for.
    DataManager* manager =
        Make(R"([{"total_pipe":1,"pipe_1_1":1},{"total_pipe":0,"pipe_1_1":2},{"pipe_1_1":3},)"
             R"({"total_pipe":5,"pipe_1_1":4,"pipe_2_1":5,"pipe_4_1":6}])");
    ASSERT_EQ(manager->levelDataSaves().size(), 2u);
    const auto* level = manager->GetLevelConfig(1);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->colorConfigs.size(), 5u);
    EXPECT_EQ(level->colorConfigs[2].colorids, std::vector<int32_t>{6});
    EXPECT_TRUE(level->colorConfigs[4].colorids.empty());
}

TEST_F(DataManagerTest, LookupAnswersTheEntryItselfOrNone) {
    store_->SetString(DataManager::UserDataKey, R"({"CurrentLevel":2,"TutorialsIndex":0})");
    DataManager* manager = Make(TableOf(4));
    // Addresses are compared, not contents, so a lookup that answered a copy would fail.
    EXPECT_EQ(manager->GetLevelConfig(-1), &manager->levelDataSaves()[2]);
    EXPECT_EQ(manager->GetLevelConfig(0), &manager->levelDataSaves()[0]);
    EXPECT_EQ(manager->GetLevelConfig(3), &manager->levelDataSaves()[3]);
    EXPECT_EQ(manager->GetLevelConfig(4), nullptr);
    // Setting the field directly goes round the range check made on loading, so the lookup has to
    // refuse an index past either end by itself.
    manager->userData.CurrentLevel = 4;
    EXPECT_EQ(manager->GetLevelConfig(-1), nullptr);
    manager->userData.CurrentLevel = -3;
    EXPECT_EQ(manager->GetLevelConfig(-1), nullptr);
    // A bad current level affects only the -1 lookup; an explicit index still works.
    EXPECT_EQ(manager->GetLevelConfig(1), &manager->levelDataSaves()[1]);
}

TEST_F(DataManagerTest, EmptyTableHasNoLevelAndSaysSo) {
    Debug::Capture log(true);
    // An empty array is a valid table without rows, so the built-in table does not step in as it
    // does for broken text. The single error line is the only sign of it.
    DataManager* manager = Make("[]");
    EXPECT_TRUE(manager->levelDataSaves().empty());
    EXPECT_EQ(manager->GetLevelConfig(0), nullptr);
    EXPECT_EQ(manager->GetLevelConfig(-1), nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(DataManagerTest, NextLevelWrapsAfterTheLastAndSaves) {
    store_->SetString(DataManager::UserDataKey, R"({"CurrentLevel":198,"TutorialsIndex":4})");
    DataManager* manager = Make(TableOf(200));
    manager->userData.TutorialsIndex = 5;  // changed in place during play, saved with the advance
    manager->NextLevel();
    EXPECT_EQ(manager->userData.CurrentLevel, 199);
    EXPECT_EQ(store_->GetString(DataManager::UserDataKey),
              R"({"CurrentLevel":199,"TutorialsIndex":5})");
    // From 199, the last of 200 levels, the advance goes to 0. Saving 200 instead would give a
    // record that the next load refuses as beyond the table.
    manager->NextLevel();
    EXPECT_EQ(manager->userData.CurrentLevel, 0);
    EXPECT_EQ(store_->GetString(DataManager::UserDataKey),
              R"({"CurrentLevel":0,"TutorialsIndex":5})");
}

TEST_F(DataManagerTest, SavedRecordLoadsBack) {
    DataManager* manager = Make(TableOf(30));
    manager->userData = {27, 2};
    manager->SaveUserData();
    // The second manager can have 27 and 2 only from the store, since the first one's fields were
    // set in memory.
    DataManager* again = Make(TableOf(30));
    again->LoadUserData();
    EXPECT_EQ(again->userData, (DataManager::UserData{27, 2}));
}

TEST_F(DataManagerTest, SwitchesReadTheStoreEachTime) {
    DataManager* manager = Make(TableOf(1));
    // Sound and vibration count as on while their keys are absent, and asking doesn't write the
    // keys.
    EXPECT_TRUE(manager->IsSoundOn());
    EXPECT_TRUE(manager->IsVibrateOn());
    EXPECT_FALSE(store_->HasKey("SOUND"));
    manager->TurnSound(false);
    // The fallback -5 is neither of the values a switch saves, so a missing key can't pass for a
    // saved 0.
    EXPECT_EQ(store_->GetInt("SOUND", -5), 0);
    EXPECT_FALSE(manager->IsSoundOn());
    // The store is changed behind the manager's back, so a value remembered from the last call
    // would fail here. Only 1 counts as on.
    store_->SetInt("SOUND", 2);
    EXPECT_FALSE(manager->IsSoundOn());
    store_->SetInt("SOUND", 1);
    EXPECT_TRUE(manager->IsSoundOn());
    manager->TurnVibrate(false);
    EXPECT_FALSE(manager->IsVibrateOn());
    manager->TurnVibrate(true);
    EXPECT_EQ(store_->GetInt("VIBRATE", -5), 1);
    EXPECT_TRUE(manager->IsVibrateOn());
}

TEST_F(DataManagerTest, SymbolsAreOffUntilTurnedOnAndStayAsSaved) {
    DataManager* manager = Make(TableOf(1));
    // Unlike sound and vibration, this switch is off while its key is absent.
    EXPECT_FALSE(manager->IsSymbolsOn());
    EXPECT_FALSE(store_->HasKey("SYMBOLS"));
    manager->TurnSymbols(true);
    EXPECT_EQ(store_->GetInt("SYMBOLS", -5), 1);
    EXPECT_TRUE(manager->IsSymbolsOn());
    store_->SetInt("SYMBOLS", 2);  // only 1 is on, as for the other switches
    EXPECT_FALSE(manager->IsSymbolsOn());
    manager->TurnSymbols(false);
    EXPECT_EQ(store_->GetInt("SYMBOLS", -5), 0);
}

// Reaching the fewest pours, or beating it, gives three stars. The cases fit a two-star limit of a
// third more, rounded down: 12 allows up to 16 and 3 allows 4, while 1 leaves no room, so 2 pours
// drop straight to one star. A fewest count of 0 or below gives no stars at all.
TEST(StarsFor, CountsAgainstTheFewestPours) {
    struct Case {
        int pours, fewest, stars;
    };
    for (const Case& c : {Case{12, 12, 3}, Case{11, 12, 3}, Case{13, 12, 2}, Case{16, 12, 2},
                          Case{17, 12, 1}, Case{40, 12, 1}, Case{1, 1, 3}, Case{2, 1, 1},
                          Case{4, 3, 2}, Case{5, 3, 1}, Case{14, 0, 0}, Case{14, -1, 0}})
        EXPECT_EQ(DataManager::StarsFor(c.pours, c.fewest), c.stars)
            << c.pours << " pours, fewest " << c.fewest;
}

TEST_F(DataManagerTest, BestStarsOnlyRiseAndAnOldRecordHasNone) {
    DataManager* manager = Make(TableOf(5));
    EXPECT_EQ(manager->BestStars(3), 0);
    EXPECT_FALSE(store_->HasKey(DataManager::StarsKey));
    manager->SaveBestStars(3, 2);
    // The record is one digit per level, placed at the level's index. Saving 2 for level 3 fills
    // levels 0 to 2 with zeros.
    EXPECT_EQ(store_->GetString(DataManager::StarsKey, "?"), "0002");
    // A worse result leaves the stored digit alone.
    manager->SaveBestStars(3, 1);
    EXPECT_EQ(manager->BestStars(3), 2);
    manager->SaveBestStars(3, 3);
    manager->SaveBestStars(0, 1);
    EXPECT_EQ(store_->GetString(DataManager::StarsKey, "?"), "1003");
    EXPECT_EQ(manager->BestStars(3), 3);
    // A level past the end of the stored digits has no stars yet.
    EXPECT_EQ(manager->BestStars(4), 0);
    manager->SaveBestStars(1, 0);  // no stars to keep
    EXPECT_EQ(store_->GetString(DataManager::StarsKey, "?"), "1003");
}

TEST_F(DataManagerTest, BrokenStarsAreKeptAsideAndStartAfresh) {
    DataManager* manager = Make(TableOf(5));
    // One bad character spoils the whole text: level 1 answers 0 although its own digit is a 2.
    store_->SetString(DataManager::StarsKey, "12x3");
    Debug::Capture log(true);
    EXPECT_EQ(manager->BestStars(1), 0);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("LevelStars.corrupt"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(store_->GetString(DataManager::StarsCorruptKey, "?"), "12x3");
    manager->SaveBestStars(1, 3);
    // The new text starts from nothing, with a 0 for level 0 and the 3 for level 1. No digit of
    // the broken text is carried over, and the copy set aside stays as it was.
    EXPECT_EQ(store_->GetString(DataManager::StarsKey, "?"), "03");
    EXPECT_EQ(store_->GetString(DataManager::StarsCorruptKey, "?"), "12x3");
}

TEST_F(DataManagerTest, CheckLogsColourCountsInOrderOfFirstMeeting) {
    // The first two levels hold four layers of one colour each and log nothing. In the third,
    // colour 2 occurs five times, one over four, and colour 7 three times, one short. Colour 2 is
    // met first, so its line comes first, and levels are counted from 1 in the text.
    DataManager* manager = Make(R"([
        {"total_pipe":2,"pipe_1_1":0,"pipe_2_1":0,"pipe_2_2":0,"pipe_2_3":0},
        {"total_pipe":1,"pipe_1_1":4,"pipe_1_2":4,"pipe_1_3":4,"pipe_1_4":4},
        {"total_pipe":3,"pipe_1_1":2,"pipe_1_2":2,"pipe_1_3":7,"pipe_1_4":2,
         "pipe_2_1":2,"pipe_2_2":7,"pipe_2_3":2,"pipe_2_4":7}])");
    // Opened after Make, so the log holds only what the check itself writes.
    Debug::Capture log(true);
    manager->LevelCheckBug();
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Level 3, Color 2 Thừa màu!",
                                                      "Level 3, Color 7 Thiếu màu!"}));
}

TEST_F(DataManagerTest, ShippedTableIsTheBuiltInOne) {
    std::string error;
    const auto shipped = LevelTable::Load(EmbeddedLevelsJson(), error);
    ASSERT_TRUE(shipped.has_value()) << error;
    EXPECT_GE(shipped->size(), 1000u);
    // This is the same colour check called on the table directly. It answers its findings as a
    // list, so no manager or log is needed.
    EXPECT_TRUE(LevelTable::LevelCheckBug(*shipped).empty());
}

}  // namespace
