// brimly-levels as a program: exit codes, the lines it prints, the shape of its JSON output and
// the determinism of generate.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "levels/table/LevelTable.h"
#include "rules/Board.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program through the shell and compares its exit code and both output streams with
// what a user should see. The LevelTool fixture writes small tables into a scratch folder, and
// Tool returns each run as an Outcome; text is then compared line by line, and JSON lines are
// parsed. In these tests 0 means the command did its work, 1 that check found something to report,
// and 2 that the table or the arguments could not be used. Winning lines are replayed on the rules
// board, so the solver's word is not taken for them.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path) {
    return Brimly::Support::ScratchFolder::Read(path);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline gives no extra entry for the final newline, so empty output yields an empty list,
    // while a blank line in the middle is kept.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LevelTool : public ::testing::Test {
  protected:
    fs::path Write(const std::string& name, const std::string& text) {
        return scratch_.WriteFile(name, text);
    }

    Outcome Tool(const std::string& args) {
        // Every run reuses these two files. The shell's > empties them first, so nothing from an
        // earlier run remains.
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        // The shell splits args at blanks, which lets one string carry a command with its path and
        // options.
        const std::string command = std::string(BRIMLY_BINARY_DIR "/src/app/brimly-levels ") +
                                    args + " >" + out.string() + " 2>" + err.string();
        // std::system returns only when the program has ended, so both files are complete when
        // they are read below.
        const int status = std::system(command.c_str());
        Outcome run;
        // A program ended by a signal has no exit code; -1 cannot be mistaken for a real one,
        // which lies between 0 and 255.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }

    // Must stay above dir_: members are initialised in the order of declaration, and dir_ takes
    // its path from this folder.
    Brimly::Support::ScratchFolder scratch_{"brimly-levels-test"};
    const fs::path dir_ = scratch_.path();
};

const std::string kShipped = BRIMLY_SOURCE_DIR "/assets/levels.json";

TEST_F(LevelTool, CheckIsCleanOnTheShippedTable) {
    const Outcome run = Tool("check " + kShipped);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // A table without findings prints nothing at all, not even a closing remark.
    EXPECT_EQ(run.out, "");
}

TEST_F(LevelTool, CheckReportsColourCountsAndLevelsThatNeedAnotherTube) {
    // Level 2 holds colour 3 five times and colour 4 three times; level 3 is complete but for a
    // swap that needs a spare tube it does not have.
    const fs::path table = Write("bad.json", R"([
{"Level":1,"total_pipe":2,"pipe_1_1":0,"pipe_2_1":0,"pipe_2_2":0,"pipe_2_3":0},
{"Level":2,"total_pipe":3,"pipe_1_1":3,"pipe_1_2":3,"pipe_1_3":3,"pipe_1_4":4,"pipe_2_1":4,"pipe_2_2":4,"pipe_2_3":3,"pipe_2_4":3},
{"Level":3,"total_pipe":2,"pipe_1_1":1,"pipe_1_2":1,"pipe_1_3":2,"pipe_1_4":1,"pipe_2_1":2,"pipe_2_2":2,"pipe_2_3":1,"pipe_2_4":2}
])");
    const Outcome run = Tool("check " + table.string());
    EXPECT_EQ(run.code, 1) << run.err;
    // Findings come in level order, and within level 2 the colour counts stand before the verdict
    // on solving it. Level 1 needs one pour and has no line.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "Level 2, Color 3 Thừa màu! (colour 3 has 5 layers, 4 "
                                  "expected: one full tube)",
                                  "Level 2, Color 4 Thiếu màu! (colour 4 has 3 layers, 4 "
                                  "expected: one full tube)",
                                  "Level 2 cannot be solved without an added tube",
                                  "Level 3 cannot be solved without an added tube",
                              }));
}

TEST_F(LevelTool, CheckHoldsFewestPoursAgainstTheShortestWin) {
    // One pour wins levels 1 and 2, three win levels 3 and 4; level 4 claims no fewest.
    const std::string one = R"("total_pipe":3,"pipe_1_1":1,"pipe_1_2":1,"pipe_1_3":1,"pipe_2_1":1)";
    // Layers run from the bottom up: [1,1,2,2], [2,2,1,1] and an empty tube. The two 2s go to the
    // empty tube, the two 1s onto the first tube, and the last two 2s join the others: three
    // pours.
    const std::string three = R"("total_pipe":3,"pipe_1_1":1,"pipe_1_2":1,"pipe_1_3":2,)"
                              R"("pipe_1_4":2,"pipe_2_1":2,"pipe_2_2":2,"pipe_2_3":1,"pipe_2_4":1)";
    const fs::path table = Write("fewest.json", "[{" + one + R"(,"fewest_pours":1},
{)" + one + R"(,"fewest_pours":2},
{)" + three + R"(,"fewest_pours":2},
{)" + three + "}]");
    const Outcome run = Tool("check " + table.string());
    EXPECT_EQ(run.code, 1) << run.err;
    // Level 1 claims 1 and takes 1, so it is not mentioned. The two lines also pin the singular "1
    // pour" beside the plural "3 pours".
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "Level 2: fewest_pours is 2 but the shortest win takes 1 pour",
                  "Level 3: fewest_pours is 2 but the shortest win takes 3 pours"}));
}

TEST_F(LevelTool, CheckNamesEveryDroppedRow) {
    // Rows 1, 3 and 4 give no level: the game plays row 2 as level 1 and row 5 as level 2.
    const fs::path table = Write("gaps.json", R"([
{"total_pipe":0,"pipe_1_1":1},
{"total_pipe":2,"pipe_1_1":0,"pipe_2_1":0,"pipe_2_2":0,"pipe_2_3":0},
{"pipe_1_1":2,"pipe_1_2":2,"pipe_1_3":2,"pipe_1_4":2},
{"total_pipe":-3,"pipe_1_1":0},
{"total_pipe":2,"pipe_1_1":5,"pipe_2_1":5,"pipe_2_2":5,"pipe_2_3":5}
])");
    const Outcome run = Tool("check " + table.string());
    EXPECT_EQ(run.code, 1) << run.err;
    const std::string closes = ", so the row gives no level and the rows after it move up";
    // These numbers count the rows of the file from 1, not the levels in play. A total_pipe of 0
    // and an absent one read the same, while a negative one is quoted.
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{"row 1: total_pipe is 0 or missing" + closes,
                                        "row 3: total_pipe is 0 or missing" + closes,
                                        "row 4: total_pipe is -3" + closes}));
}

TEST_F(LevelTool, TableWithoutPlayableLevelExitsTwo) {
    for (const std::string& text :
         {std::string("[]"), std::string(R"([{"pipe_1_1":1},{"total_pipe":0}])")}) {
        const fs::path table = Write("none.json", text);
        // The message counts all rows of the array, playable or not: none for the empty array, two
        // for the other table.
        const std::size_t rows = text == "[]" ? 0 : 2;
        for (const std::string& command : std::vector<std::string>{"check", "stats", "solve"}) {
            const Outcome run = Tool(command + " " + table.string());
            EXPECT_EQ(run.code, 2) << command << " " << text;
            EXPECT_EQ(Lines(run.err),
                      std::vector<std::string>{"error: Level table: " + table.string() +
                                               " has no playable level (" + std::to_string(rows) +
                                               " rows, none with total_pipe 1 or more)"})
                << command;
            // check still names the dropped rows.
            EXPECT_EQ(Lines(run.out).size(), command == "check" ? rows : 0u) << command;
        }
    }
}

struct Finding {
    const char* name;
    std::string table;
    std::string line;
};

// LevelTool already derives from Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class LevelFinding : public LevelTool, public ::testing::WithParamInterface<Finding> {};

// check reports it (exit 1); solve and stats warn and go on.
TEST_P(LevelFinding, CheckReportsItAndSolveAndStatsWarn) {
    const fs::path table = Write("table.json", GetParam().table);
    const Outcome check = Tool("check " + table.string());
    EXPECT_EQ(check.code, 1) << check.err;
    // The whole output is compared, so each table may have only the one flaw it is named for.
    EXPECT_EQ(Lines(check.out), std::vector<std::string>{GetParam().line});
    for (const std::string& command : std::vector<std::string>{"solve", "stats"}) {
        const Outcome run = Tool(command + " " + table.string());
        EXPECT_EQ(run.code, 0) << command;
        // Both commands still print their one line for the single level, in spite of the warning.
        EXPECT_EQ(Lines(run.out).size(), 1u) << command;
        // The warning repeats check's sentence word for word after a prefix, so one string serves
        // all three commands.
        EXPECT_EQ(Lines(run.err), std::vector<std::string>{"warning: " + GetParam().line})
            << command;
    }
}

// Three tubes and colour 1 four times: [1,1,1], [1], [].
const std::string kRow = R"("total_pipe":3,"pipe_1_1":1,"pipe_1_2":1,"pipe_1_3":1,"pipe_2_1":1)";

// Apart from its flaw each table stays in order, or a second line would appear. With the gap
// closed, [1, none, 1, 1] becomes [1,1,1], and with the -5 read as empty the first tube is also
// [1,1,1]; in both the single 1 next to it makes four, won in one pour. Colours 20 and 0 have four
// layers each for the same reason.
INSTANTIATE_TEST_SUITE_P(
    LevelTool, LevelFinding,
    ::testing::Values(
        Finding{"AlreadySorted",
                R"([{"total_pipe":2,"pipe_1_1":3,"pipe_1_2":3,"pipe_1_3":3,"pipe_1_4":3}])",
                "Level 1 is already sorted: the win is checked only after a pour"},
        Finding{"NoLiquid", R"([{"total_pipe":3}])",
                "Level 1 holds no liquid: there is nothing to pour"},
        Finding{"ColourOutsideThePalette",
                R"([{"total_pipe":3,"pipe_1_1":20,"pipe_1_2":20,"pipe_1_3":20,"pipe_1_4":0,)"
                R"("pipe_2_1":0,"pipe_2_2":0,"pipe_2_3":0,"pipe_2_4":20}])",
                "Level 1, Color 20 is outside the game's 20 colours (0 to 19) and is drawn as "
                "colour 0"},
        Finding{"NegativeIdOtherThanMinusOne", "[{" + kRow + R"(,"pipe_1_4":-5}])",
                "row 1, key \"pipe_1_4\": colour id -5 (only -1 means no liquid; the layer is "
                "read as empty)"},
        Finding{"GapBetweenLayers",
                R"([{"total_pipe":3,"pipe_1_1":1,"pipe_1_3":1,"pipe_1_4":1,"pipe_2_1":1}])",
                "row 1, tube slot 1: a layer without liquid below a filled one; the layers above "
                "move down"},
        Finding{"KeyBeyondTheThirteenTubes", "[{" + kRow + R"(,"pipe_14_1":2}])",
                "row 1: key \"pipe_14_1\" is beyond the 13 tubes of 4 layers a row holds; it is "
                "ignored"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelTool, FilesItCannotTakeExitTwoWithOneLine) {
    const fs::path tooMany = Write("many.json", R"([{"total_pipe":16,"pipe_1_1":0}])");
    // /dev/zero never ends, so its row also shows that reading stops at the size limit instead of
    // waiting for the end of the file.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/", "error: Level table: / is a directory, not a level table"},
        {"/dev/zero",
         "error: Level table: /dev/zero is larger than 64 MB, the most a level table may hold"},
        {tooMany.string(),
         "error: Level table: row 1, key \"total_pipe\": 16 tubes do not fit the playfield's 15 "
         "slots"},
    };
    for (const auto& [path, line] : cases) {
        for (const std::string& command : std::vector<std::string>{"check", "stats", "solve"}) {
            const Outcome run = Tool(command + " " + path);
            EXPECT_EQ(run.code, 2) << command << " " << path;
            EXPECT_EQ(Lines(run.err), std::vector<std::string>{line}) << command;
            // Nothing may reach standard output for a refused table, so a script reading it gets
            // no half result.
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST_F(LevelTool, UnreadableTablesExitTwoWithTheGamesLine) {
    // The three texts fail in different ways: a colour that is not a number, an object where an
    // array of rows belongs, and text that is not JSON.
    for (const std::string& text : {std::string(R"([{"total_pipe":3,"pipe_1_1":"red"}])"),
                                    std::string(R"({"levels":[]})"), std::string("[{]")}) {
        const fs::path table = Write("broken.json", text);
        std::string error;
        // Loading the same text here yields the expected message, so its wording is not copied
        // into the test and the tool must pass it on unchanged.
        ASSERT_FALSE(LevelTable::Load(text, error).has_value());
        for (const std::string& command : std::vector<std::string>{"check", "stats", "solve"}) {
            const Outcome run = Tool(command + " " + table.string());
            EXPECT_EQ(run.code, 2) << command << " " << text;
            EXPECT_EQ(run.err, "error: " + error + "\n") << command;
            EXPECT_EQ(run.out, "");
        }
    }
    const Outcome missing = Tool("check " + (dir_ / "absent.json").string());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

TEST_F(LevelTool, BadArgumentsExitTwoWithUsage) {
    // Covers no command and an unknown one, missing and surplus operands, an option without its
    // value or with a bad one, each required option of generate left out, a negative count and an
    // unknown option.
    for (const std::string& args : std::vector<std::string>{
             "", "frobnicate", "check", "check a b", "solve", "solve " + kShipped + " --level",
             "solve " + kShipped + " --level x", "generate --count 3", "generate --seed 1",
             "generate --count -1 --seed 1", "generate --count 3 --seed 1 --colour 2"}) {
        const Outcome run = Tool(args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_NE(run.err.find("usage: brimly-levels"), std::string::npos) << args;
    }
    // This line is well formed but asks for a level past the end of the table; only the exit code
    // is checked.
    const Outcome outside = Tool("solve " + kShipped + " --level 100000");
    EXPECT_EQ(outside.code, 2);
}

// Each solve line replays on the rules model to a won board.
void ExpectWinningLines(const std::string& out, const std::vector<LevelDataSave>& levels,
                        bool fast) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next
    // statement.
    for (const std::string& line : Lines(out)) {
        const auto json = nlohmann::json::parse(line);
        for (const char* key : {"level", "solvable", "moves", "length", "optimal", "nodes", "ms"})
            ASSERT_TRUE(json.contains(key)) << key << " in " << line;
        const int level = json["level"].get<int>();
        // Levels count from 1. Both bounds are fatal checks because levels[level - 1] is read
        // further down.
        ASSERT_GE(level, 1);
        ASSERT_LE(level, static_cast<int>(levels.size()));
        EXPECT_TRUE(json["solvable"].get<bool>());
        EXPECT_GE(json["ms"].get<double>(), 0.0);
        EXPECT_GE(json["nodes"].get<uint64_t>(), 1u);
        const auto& moves = json["moves"];
        EXPECT_EQ(json["length"].get<std::size_t>(), moves.size());
        // A fast search need not find the shortest line, so only a full one must claim it, with a
        // lower bound equal to the number of moves.
        if (!fast) {
            EXPECT_TRUE(json["optimal"].get<bool>()) << line;
            EXPECT_EQ(json["bound"].get<std::size_t>(), moves.size());
        }
        auto board = Colvane::Rules::Board::FromColorLists(levels[level - 1].ColorLists());
        for (const auto& move : moves) {
            const std::string text = move.get<std::string>();
            // A move reads like "0->1": the source stands before the arrow and the target two
            // characters after its start. Tubes count from 0, as Board::Pour takes them.
            const auto arrow = text.find("->");
            ASSERT_NE(arrow, std::string::npos) << text;
            const int from = std::stoi(text.substr(0, arrow));
            const int to = std::stoi(text.substr(arrow + 2));
            // A pour that moves nothing would leave the board as it was and hide a wrong move, so
            // it fails at once.
            ASSERT_GT(board.Pour(from, to), 0) << "level " << level << " pour " << text;
        }
        EXPECT_TRUE(board.IsWon()) << line;
    }
}

TEST_F(LevelTool, SolveGivesShortestReplayableLines) {
    const std::string text = R"([
{"Level":1,"total_pipe":2,"pipe_1_1":0,"pipe_2_1":0,"pipe_2_2":0,"pipe_2_3":0},
{"Level":2,"total_pipe":4,"pipe_1_1":1,"pipe_1_2":2,"pipe_1_3":1,"pipe_1_4":2,"pipe_2_1":2,"pipe_2_2":1,"pipe_2_3":2,"pipe_2_4":1},
{"Level":3,"total_pipe":5,"pipe_1_1":5,"pipe_1_2":6,"pipe_1_3":7,"pipe_1_4":5,"pipe_2_1":7,"pipe_2_2":6,"pipe_2_3":5,"pipe_2_4":6,"pipe_3_1":7,"pipe_3_2":5,"pipe_3_3":6,"pipe_3_4":7}
])";
    std::string error;
    // The same text is loaded here so that the level numbers in the output can be matched with the
    // boards to replay.
    const auto levels = LevelTable::Load(text, error);
    ASSERT_TRUE(levels) << error;
    const fs::path table = Write("small.json", text);

    const Outcome all = Tool("solve " + table.string());
    EXPECT_EQ(all.code, 0) << all.err;
    ASSERT_EQ(Lines(all.out).size(), 3u);
    ExpectWinningLines(all.out, *levels, false);
    EXPECT_EQ(nlohmann::json::parse(Lines(all.out)[0])["length"], 1);

    const Outcome one = Tool("solve " + table.string() + " --level 3 --fast");
    EXPECT_EQ(one.code, 0) << one.err;
    ASSERT_EQ(Lines(one.out).size(), 1u);
    // Picking one level keeps its number in the table; it is not counted anew from 1.
    EXPECT_EQ(nlohmann::json::parse(one.out)["level"], 3);
    ExpectWinningLines(one.out, *levels, true);
}

TEST_F(LevelTool, SolveReportsALevelWithoutSolution) {
    const fs::path table = Write(
        "stuck.json",
        R"([{"total_pipe":2,"pipe_1_1":1,"pipe_1_2":1,"pipe_1_3":2,"pipe_1_4":1,"pipe_2_1":2,"pipe_2_2":2,"pipe_2_3":1,"pipe_2_4":2}])");
    const Outcome run = Tool("solve " + table.string());
    // Having no solution is an answer, not a failure, so solve exits 0 where check would exit 1.
    EXPECT_EQ(run.code, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_FALSE(json["solvable"].get<bool>());
    EXPECT_TRUE(json["moves"].empty());
    // The length is -1 and not 0, which keeps it apart from a solution without moves.
    EXPECT_EQ(json["length"], -1);
}

TEST_F(LevelTool, StatsDescribesEveryLevel) {
    const fs::path table = Write("two.json", R"([
{"Level":1,"total_pipe":2,"pipe_1_1":0,"pipe_2_1":0,"pipe_2_2":0,"pipe_2_3":0},
{"Level":2,"total_pipe":4,"pipe_1_1":1,"pipe_1_2":2,"pipe_1_3":1,"pipe_1_4":2,"pipe_2_1":2,"pipe_2_2":1,"pipe_2_3":2,"pipe_2_4":1}
])");
    const Outcome run = Tool("stats " + table.string());
    EXPECT_EQ(run.code, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["tubes"], 2);
    EXPECT_EQ(first["colours"], 1);
    EXPECT_EQ(first["empty"], 0);
    EXPECT_EQ(first["length"], 1);
    // One pour, and one bit for the two positions it can be in (before and after).
    EXPECT_EQ(first["space"], 2);
    EXPECT_EQ(first["difficulty"], 2.0);
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["tubes"], 4);
    EXPECT_EQ(second["colours"], 2);
    // total_pipe is 4 but only two tubes have layers; the other two count as empty.
    EXPECT_EQ(second["empty"], 2);
    EXPECT_TRUE(second["solvable"].get<bool>());
    // Only the order of the two is pinned, along with the first level's exact value above.
    EXPECT_GT(second["difficulty"].get<double>(), first["difficulty"].get<double>());
    for (const char* key : {"nodes", "deadEnds", "pours", "losingPours", "partialPours", "space",
                            "trapBits", "optimal", "graded"})
        EXPECT_TRUE(second.contains(key)) << key;
}

TEST_F(LevelTool, GenerateIsDeterministicAndSeedDependent) {
    const Outcome a = Tool("generate --count 12 --seed 42");
    const Outcome b = Tool("generate --count 12 --seed 42 --threads 1");
    const Outcome c = Tool("generate --count 12 --seed 43");
    ASSERT_EQ(a.code, 0) << a.err;
    // The first run leaves the thread count to the tool and the second forces one thread, so equal
    // text shows that the result does not depend on how the work is shared out.
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    std::string error;
    // What generate prints is itself a level table, which the game's loader must accept.
    const auto levels = LevelTable::Load(a.out, error);
    ASSERT_TRUE(levels) << error;
    EXPECT_EQ(levels->size(), 12u);
    // Even no levels give a valid JSON array, with each bracket on its own line.
    EXPECT_EQ(Tool("generate --count 0 --seed 42").out, "[\n]\n");
}

// The shipped table is `generate --count 1000 --seed 1` (see README). Generation is prefix
// stable, so regenerating its first levels must give its first rows byte for byte; a change to
// the generator or to the solver's search shows up here, and the table must then be regenerated.
TEST_F(LevelTool, ShippedTableStartsWithWhatGenerateGives) {
    constexpr int kPrefix = 40;
    const Outcome run = Tool("generate --count " + std::to_string(kPrefix) + " --seed 1");
    ASSERT_EQ(run.code, 0) << run.err;
    auto strip = [](std::vector<std::string> lines, std::size_t rows) {
        // Keeps the opening bracket and the first rows, one per line: 41 lines for 40 levels. The
        // min stops resize from padding a shorter output with empty lines.
        lines.resize(std::min(lines.size(), rows + 1));
        // The fortieth row ends the short run and has no comma there, while in the shipped table
        // more rows follow it, so commas are dropped on both sides.
        for (auto& line : lines)
            if (!line.empty() && line.back() == ',') line.pop_back();
        return lines;
    };
    EXPECT_EQ(strip(Lines(run.out), kPrefix), strip(Lines(Slurp(kShipped)), kPrefix))
        << "assets/levels.json no longer matches its recipe; regenerate it with the command "
           "in README.md";
}

}  // namespace
