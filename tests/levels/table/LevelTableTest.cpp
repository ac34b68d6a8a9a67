// The level table parser, converter, check and writer, driven through real table texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/table/LevelTable.h"

namespace {

using Tubes = std::vector<std::vector<int32_t>>;

// Keeps just the colour ids, in tube order, so a test can compare against plain nested lists and
// leave other fields, such as fewestPours, out of the comparison.
Tubes TubesOf(const LevelDataSave& level) {
    Tubes out;
    for (const auto& tube : level.colorConfigs) out.push_back(tube.colorids);
    return out;
}

// The checks here are non-fatal: after a failed load the test goes on with an empty vector.
// Callers that index the result must therefore assert its size first. A successful load is also
// expected to leave the error text empty.
std::vector<LevelDataSave> MustLoad(const std::string& text) {
    std::string error;
    auto levels = LevelTable::Load(text, error);
    EXPECT_TRUE(levels.has_value()) << error;
    EXPECT_EQ(error, "");
    return levels.value_or(std::vector<LevelDataSave>{});
}

// The row is a single JSON object without the array brackets, which the test adds. The name
// becomes the suffix of the gtest case, so it must be unique in the list and hold only characters
// gtest accepts there.
struct RowCase {
    const char* name;
    std::string row;
    Tubes tubes;
};

class RowConversion : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowConversion, GivesTubesInOrder) {
    const auto levels = MustLoad("[" + GetParam().row + "]");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(TubesOf(levels[0]), GetParam().tubes);
}

// The tube count tops up the filled slots with empty tubes and never cuts them. In the first case
// slots 1, 2 and 4 are filled and the count is 5, so slot 3 vanishes and 5 - 3 = 2 empty tubes
// follow at the end. In the second the count is 2 but three slots are filled, so three tubes
// remain. Keys outside slots 1 to 13 and layers 1 to 4, or spelt otherwise, as in pipe_01_1, are
// passed over.
INSTANTIATE_TEST_SUITE_P(
    LevelTable, RowConversion,
    ::testing::Values(
        RowCase{"GapsCloseAndEmptiesComeLast",
                R"({"Level":1,"total_pipe":5,"pipe_1_1":1,"pipe_2_1":2,"pipe_4_1":4,"pipe_4_2":3})",
                {{1}, {2}, {4, 3}, {}, {}}},
        RowCase{"FewerTubesThanFilledSlotsKeepsEverySlot",
                R"({"total_pipe":2,"pipe_1_1":1,"pipe_2_1":2,"pipe_3_1":3})",
                {{1}, {2}, {3}}},
        RowCase{"ColourZeroIsAColour",
                R"({"total_pipe":1,"pipe_1_1":0,"pipe_1_2":0,"pipe_1_3":0,"pipe_1_4":0})",
                {{0, 0, 0, 0}}},
        RowCase{"NegativeAndNullLayersGiveNoTube",
                R"({"total_pipe":1,"pipe_1_1":-1,"pipe_1_2":-1,"pipe_1_3":-1,"pipe_1_4":-1,)"
                R"("pipe_2_1":null,"pipe_2_2":null,"pipe_2_3":null,"pipe_2_4":null,"pipe_3_1":5})",
                {{5}}},
        RowCase{"HolesBetweenLayersClose",
                R"({"total_pipe":1,"pipe_1_1":null,"pipe_1_2":6,"pipe_1_3":6,"pipe_1_4":null,)"
                R"("pipe_2_1":6,"pipe_2_2":-3,"pipe_2_3":6})",
                {{6, 6}, {6, 6}}},
        RowCase{"OnlyEmptyTubes", R"({"total_pipe":3})", {{}, {}, {}}},
        RowCase{"LastSlotAndUnknownKeys",
                R"({"total_pipe":1,"pipe_13_4":9,"pipe_14_1":1,"pipe_1_5":1,"pipe_01_1":1,)"
                R"("pipe_1_1x":1,"colour":"red","note":[1,2]})",
                {{9}}}),
    [](const auto& p) { return std::string(p.param.name); });

// A null leaves the field at its default, and that default yields no level even though the row has
// a colour. The load itself still succeeds, with an empty list.
TEST(LevelTable, NullTotalPipeDropsTheRowLikeAMissingOne) {
    const auto levels = MustLoad(R"([{"total_pipe":null,"pipe_1_1":3},{"pipe_1_1":3}])");
    EXPECT_TRUE(levels.empty());
}

// A count that is zero, missing or negative drops the row, whatever colours it holds. Rows 2, 3
// and 4 go, so row 5 lands at index 1: an index in the result is not a row number in the text.
TEST(LevelTable, RowsWithoutTubesCloseUp) {
    const auto levels = MustLoad(R"([
        {"Level":1,"total_pipe":1,"pipe_1_1":1},
        {"Level":2,"total_pipe":0,"pipe_1_1":2},
        {"Level":3,"pipe_1_1":3},
        {"Level":4,"total_pipe":-2,"pipe_1_1":4},
        {"Level":5,"total_pipe":1,"pipe_1_1":5}])");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(TubesOf(levels[1]), (Tubes{{5}}));
}

// Repeated and descending numbers neither merge nor reorder rows. Three rows come back in text
// order, with the one numbered 1 last.
TEST(LevelTable, LevelNumbersAreNotConsulted) {
    const auto levels = MustLoad(
        R"([{"Level":7,"total_pipe":1,"pipe_1_1":1},{"Level":7,"total_pipe":1,"pipe_1_1":2},)"
        R"({"Level":1,"total_pipe":1,"pipe_1_1":3}])");
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(TubesOf(levels[2]), (Tubes{{3}}));
}

// LoadLevelData is the stage before conversion, so the empty object, which Load would drop, still
// counts as a row here.
TEST(LevelTable, FreshRowHasDefaultsAndReaderOverwritesOnlyNumbers) {
    std::string error;
    const auto rows =
        LevelTable::LoadLevelData(R"([{}, {"Level":null,"total_pipe":4,"pipe_2_3":7}])", error);
    ASSERT_TRUE(rows.has_value()) << error;
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], LevelData{});
    // The last slot and layer of the grid, 13 and 4 in the keys. Unset layers hold -1, because 0
    // is a real colour.
    EXPECT_EQ((*rows)[0].pipe[12][3], -1);
    LevelData expected;
    expected.total_pipe = 4;
    // Keys count from 1 and the array from 0, so pipe_2_3 is pipe[1][2]. Level is not set here
    // because its null must leave the default in place.
    expected.pipe[1][2] = 7;
    EXPECT_EQ((*rows)[1], expected);
}

struct BadTable {
    const char* name;
    std::string text;
    std::string error;
};

class BadTables : public ::testing::TestWithParam<BadTable> {};

// The whole message is compared, so rewording an error in the loader means changing the cases
// below as well. One bad row fails the entire load, even when the rows before it are good.
TEST_P(BadTables, GiveOneLineSayingWhere) {
    std::string error;
    EXPECT_FALSE(LevelTable::Load(GetParam().text, error).has_value());
    EXPECT_EQ(error, GetParam().error);
}

// Rows and bytes are counted from 1. In NotJson the closing bracket after the comma is the 18th
// byte, the point where another key was due. The integer cases sit one step outside the 32-bit
// range on either side. OneTubeTooMany puts a row of 15 tubes first: the error names row 2, which
// shows that 15 itself is accepted.
INSTANTIATE_TEST_SUITE_P(
    LevelTable, BadTables,
    ::testing::Values(
        BadTable{"NotJson", "[{\"total_pipe\":1,]",
                 "Level table: not valid JSON (error at byte 18)"},
        BadTable{"Empty", "", "Level table: not valid JSON (error at byte 1)"},
        BadTable{"Object", R"({"total_pipe":1})",
                 "Level table: not a JSON array of rows (found object)"},
        BadTable{"RowNotObject", R"([{"total_pipe":1},[1,2]])",
                 "Level table: row 2 is not an object (found array)"},
        BadTable{
            "StringValue", R"([{"total_pipe":1},{"total_pipe":1,"pipe_3_2":"4"}])",
            "Level table: row 2, key \"pipe_3_2\": \"4\" is neither a 32-bit integer nor null"},
        BadTable{"ArrayValue", R"([{"total_pipe":1,"pipe_1_1":[0]}])",
                 "Level table: row 1, key \"pipe_1_1\": an array is neither a 32-bit integer nor "
                 "null"},
        BadTable{"ObjectValue", R"([{"Level":{"n":1}}])",
                 "Level table: row 1, key \"Level\": an object is neither a 32-bit integer nor "
                 "null"},
        BadTable{"RowNull", R"([{"total_pipe":1},null])",
                 "Level table: row 2 is not an object (found null)"},
        BadTable{"TopNumber", "12", "Level table: not a JSON array of rows (found number)"},
        BadTable{
            "FloatValue", R"([{"total_pipe":1.5}])",
            "Level table: row 1, key \"total_pipe\": 1.5 is neither a 32-bit integer nor null"},
        BadTable{"BoolValue", R"([{"Level":true}])",
                 "Level table: row 1, key \"Level\": true is neither a 32-bit integer nor null"},
        BadTable{"TooLarge", R"([{"pipe_1_1":2147483648}])",
                 "Level table: row 1, key \"pipe_1_1\": 2147483648 is neither a 32-bit integer "
                 "nor null"},
        BadTable{"TooSmall", R"([{"pipe_1_1":-2147483649}])",
                 "Level table: row 1, key \"pipe_1_1\": -2147483649 is neither a 32-bit integer "
                 "nor null"},
        BadTable{"HugeTubeCount", R"([{"total_pipe":2000000000}])",
                 "Level table: row 1, key \"total_pipe\": 2000000000 tubes do not fit the "
                 "playfield's 15 slots"},
        BadTable{"OneTubeTooMany", R"([{"total_pipe":15},{"total_pipe":16,"pipe_1_1":0}])",
                 "Level table: row 2, key \"total_pipe\": 16 tubes do not fit the playfield's "
                 "15 slots"}),
    [](const auto& p) { return std::string(p.param.name); });

// The table's own shape is read by a reader of its own, anything else by the general JSON
// reader: every way of writing the same rows reads alike, whichever reads it.
TEST(LevelTable, EveryWayOfWritingATableReadsAlike) {
    const std::string compact =
        R"([{"Level":1,"total_pipe":3,"pipe_1_1":4,"pipe_1_2":-1,"pipe_13_4":2},{"total_pipe":1,"pipe_2_1":0}])";
    const std::vector<std::string> texts = {
        "\r\n[\t{ \"Level\" : 1 , \"total_pipe\":3,\"pipe_1_1\":4,\"pipe_1_2\":-1,\"pipe_13_4\":2 "
        "}\n,\n"
        "{\"total_pipe\":1,\"pipe_2_1\":0} ]\n",
        // Nulls, unknown keys of every kind, a key spelt with an escape, a byte order mark.
        R"([{"Level":1,"total_pipe":3,"pipe_1_1":4,"pipe_1_2":-1,"pipe_13_4":2,"pipe_2_2":null,"note":"x\"y","w":1.5,"n":{"a":[1]}},)"
        R"({"total_pipe":1,"pipe\u005f2_1":0,"big":99999999999}])",
        "\xEF\xBB\xBF" + compact,
        // A key the general reader alone takes (not ASCII) among the rows.
        R"([{"Level":1,"total_pipe":3,"pipe_1_1":4,"pipe_1_2":-1,"pipe_13_4":2,"é":1},{"total_pipe":1,"pipe_2_1":0}])",
    };
    std::string error;
    const auto expected = LevelTable::LoadLevelData(compact, error);
    ASSERT_TRUE(expected) << error;
    ASSERT_EQ(expected->size(), 2u);
    // Pins one value of the baseline itself; otherwise the texts could agree with each other on a
    // wrong reading.
    EXPECT_EQ((*expected)[0].pipe[12][3], 2);
    for (const std::string& text : texts) {
        const auto rows = LevelTable::LoadLevelData(text, error);
        ASSERT_TRUE(rows) << text << ": " << error;
        EXPECT_EQ(*rows, *expected) << text;
    }
}

// A start reads its table once, however many parts of it ask.
TEST(LevelTable, LoadLevelDataOnceReadsATextOnce) {
    // The second row is bad on purpose, so the test covers a failed reading too: it is remembered
    // like a good one and not tried again.
    const std::string text = R"([{"total_pipe":2,"pipe_1_1":5}, {"Level":"once"}])";
    std::string error;
    // The counter is compared as a difference because other tests in the same process may already
    // have raised it.
    const std::uint64_t before = LevelTable::Readings();
    const auto first = LevelTable::LoadLevelDataOnce(text, error);
    // The copy has its own storage, so the repeat must be recognised by content and not by
    // address.
    const auto again = LevelTable::LoadLevelDataOnce(std::string(text), error);
    EXPECT_EQ(LevelTable::Readings() - before, 1u);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(error,
              "Level table: row 2, key \"Level\": \"once\" is neither a 32-bit integer nor null");
    // A text with different content costs a second reading, and the earlier failure does not carry
    // over to it.
    const auto other = LevelTable::LoadLevelDataOnce(R"([{"total_pipe":2,"pipe_1_1":5}])", error);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->size(), 1u);
    EXPECT_EQ(LevelTable::Readings() - before, 2u);
}

// Both limits pass the range check, but the lower one is negative and so counts as an empty layer.
// Only the upper one is left in the tube.
TEST(LevelTable, Int32LimitsAreAccepted) {
    const auto levels =
        MustLoad(R"([{"total_pipe":1,"pipe_1_1":2147483647,"pipe_1_2":-2147483648}])");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(TubesOf(levels[0]), (Tubes{{2147483647}}));
}

// A colour needs four units per level. In the third level colour 7 occurs 1 + 1 + 1 = 3 times, too
// few, and colour 2 occurs 3 + 2 = 5 times, too many. Colour 7 is reported first because it is met
// first, not by value. The rows carry no "Level", so the 3 in the messages is the position in the
// list.
TEST(LevelTable, CheckNamesColoursInOrderOfFirstMeeting) {
    const auto levels = MustLoad(R"([
        {"total_pipe":2,"pipe_1_1":1,"pipe_1_2":1,"pipe_1_3":1,"pipe_1_4":1},
        {"total_pipe":1,"pipe_1_1":4,"pipe_1_2":4,"pipe_1_3":4,"pipe_1_4":4},
        {"total_pipe":4,"pipe_1_1":7,"pipe_1_2":2,"pipe_1_3":2,"pipe_1_4":2,
         "pipe_2_1":2,"pipe_2_2":2,"pipe_2_3":7,"pipe_3_1":7}]
    )");
    EXPECT_EQ(
        LevelTable::LevelCheckBug(levels),
        (std::vector<std::string>{"Level 3, Color 7 Thiếu màu!", "Level 3, Color 2 Thừa màu!"}));
}

// Units are counted over the whole level, not per tube: colour 0 makes four as 1 + 3, and colours
// 3 and 5 as 2 + 2 each.
TEST(LevelTable, CheckOnAWellMadeTableSaysNothing) {
    const auto levels = MustLoad(R"([
        {"total_pipe":2,"pipe_1_1":0,"pipe_2_1":0,"pipe_2_2":0,"pipe_2_3":0},
        {"total_pipe":3,"pipe_1_1":3,"pipe_1_2":5,"pipe_1_3":3,"pipe_1_4":5,
         "pipe_2_1":5,"pipe_2_2":3,"pipe_2_3":5,"pipe_2_4":3}])");
    EXPECT_TRUE(LevelTable::LevelCheckBug(levels).empty());
}

// The level number comes from the position in the list. Empty tubes get no keys of their own: the
// second level has two filled tubes and a total_pipe of 4, from which loading restores the two
// empty ones.
TEST(LevelTable, WriteIsCompactAndLoadsBack) {
    std::vector<LevelDataSave> levels(2);
    levels[0].colorConfigs = {{{0}}, {{0, 0, 0}}};
    levels[1].colorConfigs = {{{3, 12, 3, 12}}, {{12, 3, 12, 3}}, {}, {}};
    const std::string text = LevelTable::Write(levels);
    EXPECT_EQ(text,
              "[\n"
              "{\"Level\":1,\"total_pipe\":2,\"pipe_1_1\":0,\"pipe_2_1\":0,\"pipe_2_2\":0,"
              "\"pipe_2_3\":0},\n"
              "{\"Level\":2,\"total_pipe\":4,\"pipe_1_1\":3,\"pipe_1_2\":12,\"pipe_1_3\":3,"
              "\"pipe_1_4\":12,\"pipe_2_1\":12,\"pipe_2_2\":3,\"pipe_2_3\":12,\"pipe_2_4\":3}\n"
              "]\n");
    EXPECT_EQ(MustLoad(text), levels);
}

// The fewest pours ride along as one more member at the end of the row, which a reader that
// does not know it passes over; a row without it (or with a negative one) knows none.
TEST(LevelTable, FewestPoursAreWrittenAndReadBack) {
    std::vector<LevelDataSave> levels(2);
    levels[0].colorConfigs = {{{0}}, {{0, 0, 0}}};
    levels[0].fewestPours = 1;
    levels[1].colorConfigs = {{{1, 2}}, {{2, 1}}, {}};
    const std::string text = LevelTable::Write(levels);
    // The closing brace in the searched text proves that the member is the last one in its row.
    EXPECT_NE(text.find("\"pipe_2_3\":0,\"fewest_pours\":1}"), std::string::npos) << text;
    // The search starts at the second row, whose level has no known fewest pours, so the member
    // must be absent from there on.
    EXPECT_EQ(text.find("fewest_pours", text.find("\"Level\":2")), std::string::npos) << text;
    EXPECT_EQ(MustLoad(text), levels);
    const auto loaded = MustLoad(R"([{"total_pipe":1,"pipe_1_1":3,"fewest_pours":-4},
                                      {"total_pipe":1,"pipe_1_1":3,"fewest_pours":null},
                                      {"total_pipe":1,"pipe_1_1":3,"fewest_pours":7}])");
    ASSERT_EQ(loaded.size(), 3u);
    // A negative value reads as the one "unknown" value, -1, and is not kept as -4.
    EXPECT_EQ(loaded[0].fewestPours, -1);
    EXPECT_EQ(loaded[1].fewestPours, -1);
    EXPECT_EQ(loaded[2].fewestPours, 7);
}

// Each entry breaks one rule of the format: no tubes at all, an empty tube ahead of a filled one,
// five layers in a tube, a negative colour, and 14 filled tubes for 13 slots. Several of these
// could not survive a round trip: loading would move the empty tube to the end and read -1 as an
// empty layer.
TEST(LevelTable, WriteRefusesWhatTheFormatCannotHold) {
    const std::vector<std::vector<LevelDataSave::ColorConfig>> bad = {
        {},
        {{}, {{1}}},
        {{{1, 1, 1, 1, 1}}},
        {{{-1}}},
        std::vector<LevelDataSave::ColorConfig>(14, {{1}}),
    };
    for (const auto& tubes : bad) {
        LevelDataSave level;
        level.colorConfigs = tubes;
        EXPECT_THROW(LevelTable::Write({level}), std::invalid_argument);
    }
}

}  // namespace
