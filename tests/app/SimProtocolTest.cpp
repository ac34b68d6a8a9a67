// `brimly sim` as a program: one JSON line per command, refused commands change nothing,
// comments and blank lines are skipped, bad command lines exit 2 with one line, and the
// preferences folder keeps the level between runs. Also the bare `brimly` demonstration.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimTables.h"
#include "app/sim/HeadlessDemo.h"
#include "platform/engine/base/Json.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The code stays -1 when a signal ended the program,
// which no normal exit can produce.
struct Outcome {
    int code = -1;
    std::vector<std::string> out;  // lines
    std::vector<std::string> err;
};

using Brimly::Support::ScratchFolder;

// A parse failure is recorded but does not stop the test; the caller goes on with whatever value
// the parser left.
Json Parsed(const std::string& line) {
    Json value;
    std::string error;
    EXPECT_TRUE(Json::Parse(line, value, error)) << line << ": " << error;
    return value;
}

// Three tubes of one colour: one pour of one layer wins.
const Brimly::SimTables::Level kSmall = {{1, 1, 1}, {1}, {}};

class SimProgram : public testing::Test {
  protected:
    fs::path Write(const std::string& name, const std::string& text) {
        return scratch_.WriteFile(name, text);
    }

    Outcome Run(const std::string& args, const std::string& input = "",
                const std::string& environment = "") {
        const fs::path in = Write("stdin", input);
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const std::string command = environment + BRIMLY_BINARY_DIR "/src/app/brimly " + args +
                                    " <" + in.string() + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        Outcome run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ScratchFolder::Lines(out);
        run.err = ScratchFolder::Lines(err);
        return run;
    }

    // Level 2 is the last one in the table and holds the small board, so tests using this start
    // one pour away from a win.
    std::string Sim() const { return "sim --seed 1 --level 2 --levels " + table_.string(); }

    Brimly::Support::ScratchFolder scratch_{"brimly-sim-test"};
    const fs::path dir_ = scratch_.path();
    const fs::path table_ = Write("table.json", Brimly::SimTables::FreeLevel(kSmall));
};

TEST_F(SimProgram, AnswersEveryCommandWithOneLineAndSkipsCommentsAndBlankLines) {
    const std::string script =
        "# a script\n"
        "\n"
        "state\n"
        "tap 1\n"
        "   # indented comment\n"
        "tap 0\n"
        "wait 0.5\n"
        "tapxy 5 5\n"
        "settle\n"
        "press undo\n"
        "press add-tube\n"
        "wait 6\n"
        "press next\n"
        "press reset\n"
        "state\n"
        "quit\n";
    const Outcome run = Run(Sim(), script);
    ASSERT_EQ(run.code, 0);
    // The script has 16 lines; two comments and one blank line get no answer, which leaves 13.
    ASSERT_EQ(run.out.size(), 13u);
    // The one pour won the level: undo and add-tube then do nothing, and say why.
    for (std::size_t i = 1; i + 1 < run.out.size() - 1; ++i) {
        // The loop covers answers 1 to 10, between the two `state` answers at 0 and 11. Counting
        // from 0 without the skipped lines, `press undo` is answer 6 and `press add-tube` is
        // answer 7.
        if (i == 6 || i == 7) {
            EXPECT_EQ(
                Parsed(run.out[i]).GetString("error", ""),
                std::string(i == 6 ? "undo" : "add-tube") + ": the level is won; nothing done");
        } else {
            EXPECT_EQ(run.out[i], R"({"ok":true})") << "answer " << i;
        }
    }
    EXPECT_EQ(run.out.back(), R"({"ok":true})");

    const Json first = Parsed(run.out.front());
    for (const char* key : {"level", "tubes", "selected", "busy", "done", "corks", "backStep",
                            "histories", "canAction", "won", "hint", "time"})
        EXPECT_TRUE(first.Contains(key)) << key;
    EXPECT_EQ(first.GetInt("level", -1), 2);
    EXPECT_EQ(first.Get("tubes").Dump(), "[[1,1,1],[1],[]]");
    EXPECT_TRUE(first.Get("selected").IsNull());
    // `press next` on the win screen moved on to the next level of the table.
    EXPECT_EQ(Parsed(run.out[run.out.size() - 2]).GetInt("level", -1), 0);
}

TEST_F(SimProgram, RefusedCommandsAnswerAnErrorAndChangeNothing) {
    // Each line breaks one rule: tube 3 is one past the last of tubes 0 to 2, level 4 is beyond
    // the table, `settle` takes no argument, and the last line has non-ASCII bytes after an
    // otherwise valid tap. Had that tap been obeyed, it would have acted on the tube already
    // lifted.
    const std::vector<std::string> bad = {"tap 3",    "tap -1",    "wait -2",
                                          "jump 4",   "press fly", "tapxy a b",
                                          "settle 1", "wait 9999", "tap 1 \xc3\xa9"};
    std::string script = "tap 1\nstate\n";
    for (const auto& line : bad) script += line + "\n";
    script += "state\n";
    const Outcome run = Run(Sim(), script);
    ASSERT_EQ(run.code, 0);
    // The three extra answers belong to the opening tap and the two `state` commands, so the
    // refusals start at answer 2.
    ASSERT_EQ(run.out.size(), bad.size() + 3);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const Json answer = Parsed(run.out[i + 2]);
        EXPECT_FALSE(answer.GetBool("ok", true)) << bad[i];
        EXPECT_FALSE(answer.GetString("error", "").empty()) << bad[i];
    }
    // The whole line is compared, including the time, so a refused wait must not have advanced the
    // clock either.
    EXPECT_EQ(run.out[1], run.out.back());
    // Tube 1 stays lifted through the refusals.
    EXPECT_EQ(Parsed(run.out.back()).GetInt("selected", -1), 1);
    // Each refusal is also logged, with its line number.
    int logged = 0;
    // The comparison adds 1 only when the text stands at the very start of the line; other log
    // lines are not counted.
    for (const auto& line : run.err) logged += line.find("error: sim: line ") == 0;
    EXPECT_EQ(logged, static_cast<int>(bad.size()));
}

TEST_F(SimProgram, SameScriptAndSeedGiveTheSameAnswers) {
    // A shipped level with pours that overlap, so the answers depend on every frame's timing.
    std::string script;
    for (const char* pair : {"0 3", "1 4", "2 3", "0 4", "3 1"}) {
        // "0 3" becomes a tap on 0, a wait of 0.1, a tap on 3 and a `state`. The split takes one
        // character before the space, so source tubes must have a single digit.
        const std::string p(pair);
        script += "tap " + p.substr(0, 1) + "\nwait 0.1\ntap " + p.substr(2) + "\nstate\n";
    }
    script += "settle\nstate\n";
    const std::string args = "sim --seed 7 --level 12";
    const Outcome first = Run(args, script);
    const Outcome second = Run(args, script);
    ASSERT_EQ(first.code, 0);
    // Five pairs give four answers each, and the closing `settle` and `state` make 22.
    ASSERT_EQ(first.out.size(), 22u);
    EXPECT_EQ(first.out, second.out);
}

// The two commands after `quit` would add answers if they were still read.
TEST_F(SimProgram, StopsReadingAtQuit) {
    const Outcome run = Run(Sim(), "quit\nstate\nstate\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, std::vector<std::string>{R"({"ok":true})"});
}

TEST_F(SimProgram, BadCommandLinesExitTwoWithOneErrorLine) {
    // This is well-formed JSON with a text where a number belongs, so it passes the parser and has
    // to be caught by the table check.
    const fs::path badTable = Write("bad.json", R"([{"total_pipe":"three"}])");
    const fs::path emptyTable = Write("empty.json", "[]");
    const std::vector<std::string> cases = {
        "sim --fast",
        "sim --level two",
        "sim --seed",
        "sim --levels " + (dir_ / "missing.json").string(),
        "sim --levels " + badTable.string(),
        "sim --levels " + emptyTable.string(),
        "sim --level 3 --levels " + table_.string(),
        "play",
    };
    for (const auto& args : cases) {
        const Outcome run = Run(args, "state\n");
        EXPECT_EQ(run.code, 2) << args;
        // A `state` command is waiting on the input, so empty output shows that the program
        // stopped before it answered anything.
        EXPECT_TRUE(run.out.empty()) << args;
        ASSERT_EQ(run.err.size(), 1u) << args;
        EXPECT_EQ(run.err[0].rfind("error: ", 0), 0u) << run.err[0];
    }
}

// The first run starts on level 1 and moves to 2, so finding 2 later proves that the change was
// saved, not the starting option. The second run names no level and can only get it from the
// folder, which the program itself has to create.
TEST_F(SimProgram, DataFolderKeepsTheLevelBetweenRuns) {
    const std::string data = " --data-dir " + (dir_ / "data").string();
    const std::string table = " --levels " + table_.string();
    Outcome first = Run("sim --level 1" + table + data, "level 2\nstate\n");
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(first.out.size(), 2u);
    EXPECT_EQ(Parsed(first.out[1]).GetInt("level", -1), 2);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.json"));

    Outcome second = Run("sim" + table + data, "state\n");
    ASSERT_EQ(second.code, 0);
    ASSERT_EQ(second.out.size(), 1u);
    EXPECT_EQ(Parsed(second.out[0]).GetInt("level", -1), 2);
}

TEST_F(SimProgram, DemoRunsTheHeadlessDemonstration) {
    const Outcome run = Run("demo");
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_NE(run.out[0].find("headless"), std::string::npos) << run.out[0];
}

// The demonstration plays as a player must: the tutorial's taps on the first level, then level
// after level for its whole time.
TEST(HeadlessDemo, PlaysItsWholeTimeAndWinsLevels) {
    const Brimly::Sim::HeadlessDemo::Result r = Brimly::Sim::HeadlessDemo::Play();
    EXPECT_EQ(r.stopped, "");
    EXPECT_GE(r.won, 2) << "the tutorial's level and the next";
    EXPECT_GT(r.pours, r.won);
    EXPECT_GE(r.seconds, Brimly::Sim::HeadlessDemo::kPlaySeconds);
}

TEST_F(SimProgram, WithoutADisplayTheGameSaysSoInOneLineAndFails) {
    // No X server to reach: the window cannot open. Left to choose, SDL falls back to a driver
    // that shows nothing (offscreen, where Mesa's EGL is installed): that is no display either.
    // `timeout` only keeps a game that opened an unseen window from holding the test up.
    for (const char* driver : {"SDL_VIDEODRIVER=x11", "-u SDL_VIDEODRIVER"}) {
        const Outcome run = Run(
            "", "", std::string("timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY ") + driver + " ");
        EXPECT_EQ(run.code, 1) << driver;
        EXPECT_TRUE(run.out.empty()) << driver;
        ASSERT_EQ(run.err.size(), 1u) << driver;
        EXPECT_NE(run.err[0].find("no display"), std::string::npos) << driver << ": " << run.err[0];
    }
    // Named, the driver that shows nothing is the caller's choice: the game runs until stopped.
    const Outcome asked =
        Run("--data-dir " + (dir_ / "data").string(), "",
            "ASAN_OPTIONS=detect_leaks=0 timeout 8 env -u DISPLAY SDL_VIDEODRIVER=offscreen ");
    EXPECT_EQ(asked.code, 124);
    for (const std::string& line : asked.err)
        EXPECT_EQ(line.find("no display"), std::string::npos) << line;
}

}  // namespace
