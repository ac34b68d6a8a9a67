// What `brimly sim` answers when a command cannot do what it asks: buttons the game would
// ignore, numbers out of range, lines too long, and level tables it cannot take. Every refusal
// says why in one line and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Programs.h"
#include "SimTables.h"
#include "platform/engine/base/Json.h"

namespace {

namespace fs = std::filesystem;
using Brimly::Programs::Outcome;

Json Parsed(const std::string& text) {
    Json value;
    std::string error;
    EXPECT_TRUE(Json::Parse(text, value, error)) << text << ": " << error;
    return value;
}

class SimAnswer : public Brimly::Programs::ProgramTest {};

struct Refusal {
    const char* name;
    int level;
    std::string setup;  // commands run first; their answers are not checked
    std::string command;
    std::string error;  // the whole error text answered
};

class SimRefusal : public Brimly::Programs::ProgramTest,
                   public testing::WithParamInterface<Refusal> {};

// Fourteen tubes: one added tube takes the last of the fifteen slots.
const std::string kFourteenTubes = [] {
    Brimly::SimTables::Level level(14);
    for (int i = 0; i < 3; ++i) level[static_cast<std::size_t>(i)] = {i, i, i, i};
    return Brimly::SimTables::FreeLevel(level);
}();

TEST_P(SimRefusal, AnswersWhyAndChangesNothing) {
    const Refusal& c = GetParam();
    const fs::path table = Write("table.json", kFourteenTubes);
    const std::string args = "sim --seed 1 --level " + std::to_string(c.level) +
                             (c.level == 2 ? " --levels " + table.string() : std::string());
    const std::string script = c.setup + "state\n" + c.command + "\nstate\n";
    const Outcome run = Run("brimly", args, script);
    ASSERT_EQ(run.code, 0);
    ASSERT_GE(run.out.size(), 3u);
    const Json answer = Parsed(run.out[run.out.size() - 2]);
    EXPECT_FALSE(answer.GetBool("ok", true)) << run.out[run.out.size() - 2];
    EXPECT_EQ(answer.GetString("error", ""), c.error);
    // The state before and after, time included: nothing moved.
    EXPECT_EQ(run.out[run.out.size() - 3], run.out.back());
}

INSTANTIATE_TEST_SUITE_P(
    SimAnswers, SimRefusal,
    testing::Values(
        Refusal{"UndoWithNothingToUndo", 3, "", "press undo",
                "undo: there is nothing to undo; nothing done"},
        Refusal{"UndoWhileATubeIsLifted", 3, "tap 0\ntap 3\nsettle\ntap 1\n", "press undo",
                "undo: a tube is lifted or moving; nothing done"},
        Refusal{"ResetWhileATubeIsLifted", 3, "tap 0\n", "press reset",
                "reset: a tube is lifted or moving; nothing done"},
        Refusal{"AddTubeWhileATubeIsLifted", 3, "tap 0\n", "press add-tube",
                "add-tube: a tube is lifted or moving; nothing done"},
        Refusal{"AddTubeWithEverySlotTaken", 2, "press add-tube\n", "press add-tube",
                "add-tube: every slot holds a tube; nothing done"},
        Refusal{"WaitOutOfRange", 3, "", "wait 1e400",
                "wait: \"1e400\" is out of range (at most 3600 seconds)"},
        Refusal{"TubeIndexOutOfRange", 3, "", "tap 12345678901234567890",
                "tap: \"12345678901234567890\" is out of range (no level has that many tubes)"},
        Refusal{"LineOverOneMegabyte", 3, "", "state " + std::string(1 << 20, 'x'),
                "line longer than 1048576 bytes (1 MB); ignored"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SimAnswer, SimMovingTubeRefusalsSayWhyWhileAPourRuns) {
    // Pressed in the same frame as the pour's second tap: the tubes move.
    const Outcome run =
        Run("brimly", "sim --seed 1 --level 3", "tap 0\ntap 3\npress reset\npress add-tube\n");
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.out.size(), 4u);
    EXPECT_EQ(Parsed(run.out[2]).GetString("error", ""),
              "reset: a tube is lifted or moving; nothing done");
    EXPECT_EQ(Parsed(run.out[3]).GetString("error", ""),
              "add-tube: a tube is lifted or moving; nothing done");
}

struct BadTable {
    const char* name;
    std::string path;  // "" for the file written from `text`
    std::string text;
    std::string says;  // the one line's end, after "error: --levels PATH"
};

class SimBadTable : public Brimly::Programs::ProgramTest,
                    public testing::WithParamInterface<BadTable> {};

TEST_P(SimBadTable, ExitsTwoWithOneLineSayingWhat) {
    const BadTable& c = GetParam();
    const std::string path = c.path.empty() ? Write("table.json", c.text).string() : c.path;
    const Outcome run = Run("brimly", "sim --levels " + path, "state\n");
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.out.empty());
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_EQ(run.err[0], "error: --levels " + path + c.says);
}

INSTANTIATE_TEST_SUITE_P(
    SimAnswers, SimBadTable,
    testing::Values(BadTable{"Directory", "/", "", ": is a directory, not a level table"},
                    BadTable{"EndlessDevice", "/dev/zero", "",
                             ": is larger than 64 MB, the most a level table may hold"},
                    BadTable{"MoreTubesThanSlots", "", R"([{"total_pipe":16,"pipe_1_1":0}])",
                             ": Level table: row 1, key \"total_pipe\": 16 tubes do not fit the "
                             "playfield's 15 slots"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SimAnswer, SimRefusesATableFileOverTheLimit) {
    const fs::path big = dir_ / "big.json";
    // Sparse: the size counts, not the disk it takes.
    std::ofstream(big) << "[";
    fs::resize_file(big, (std::size_t{64} << 20) + 1);
    const Outcome run = Run("brimly", "sim --levels " + big.string(), "state\n");
    EXPECT_EQ(run.code, 2);
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_EQ(run.err[0], "error: --levels " + big.string() +
                              ": is larger than 64 MB, the most a level table may hold");
}

}  // namespace
