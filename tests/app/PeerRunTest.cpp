// bench/peers/run end to end on two small classes, with our own solver as a peer beside
// adapters that answer wrongly, unreadably or not at all: the table's shape and what each row
// counts (never its times).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Programs.h"

namespace {

using Brimly::Programs::Lines;
using Brimly::Programs::Outcome;
using Brimly::Programs::Slurp;

// A table row's cells, without the outer bars.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    // Starts past the opening bar; each cell then runs from one space after `at` to the next " |".
    // For "| 4 | ab |", the first bar match is at 3, giving "4"; `at` moves to 5, the next match
    // is at 8, giving "ab", and the search from 10 ends the loop.
    std::size_t at = 1;
    for (std::size_t bar; (bar = row.find(" |", at)) != std::string::npos; at = bar + 2)
        cells.push_back(row.substr(at + 1, bar - at - 1));
    return cells;
}

class PeerRun : public Brimly::Programs::ProgramTest {
  protected:
    // `args` reaches the shell unescaped, so callers must quote words holding spaces, pipes or
    // redirections themselves. Each call overwrites the same two files, which is why both are read
    // back before returning.
    Outcome Runner(const std::string& args) {
        const std::string command = std::string(BRIMLY_SOURCE_DIR "/bench/peers/run --build ") +
                                    BRIMLY_BINARY_DIR + " " + args + " >" +
                                    (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        const int status = std::system(command.c_str());
        Outcome run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Lines(Slurp(dir_ / "out"));
        run.err = Lines(Slurp(dir_ / "err"));
        return run;
    }
};

// Column names, in the table's order.
const std::vector<std::string> kColumns{"solver",     "median ms",    "timed",     "start-up ms",
                                        "solved",     "unsolvable",   "no answer", "invalid",
                                        "mean pours", "over shortest"};

TEST_F(PeerRun, EveryDealIsVerifiedAndEveryKindOfAnswerCounted) {
    const std::string tool = BRIMLY_BINARY_DIR "/src/app/brimly-levels";
    // Each adapter is one `name=command` word in single quotes, so its pipes and redirections
    // belong to the adapter's command, not to the shell line that starts the runner.
    const Outcome run = Runner(
        "--classes 4,6 --count 2 --empty-runs 1 "
        "'self=" +
        tool +
        " solve-stdin --fast | grep -v time_ms' "
        "'refused=cat >/dev/null; echo \"0>0\"' "
        "'garbled=cat >/dev/null; echo \"0-1\"' "
        "'pessimist=cat >/dev/null; echo unsolvable' "
        "'crash=exit 3'");
    ASSERT_EQ(run.code, 0) << (run.err.empty() ? "" : run.err.back());
    for (const std::string cls : {"4", "6"}) {
        const auto head = std::find(run.out.begin(), run.out.end(),
                                    "### " + cls + " colours + 2 empty: 2 deals, seeds 1000-1001");
        ASSERT_NE(head, run.out.end()) << cls;
        ASSERT_GT(run.out.end() - head, 9);
        EXPECT_EQ(Cells(head[2]), kColumns);
        std::map<std::string, std::map<std::string, std::string>> rows;
        // Seven rows: our solver's two modes, then the five adapters given above. They are keyed
        // by their first cell, so their order is not checked.
        for (int r = 4; r < 11; ++r) {
            const auto cells = Cells(head[r]);
            ASSERT_EQ(cells.size(), kColumns.size()) << head[r];
            for (std::size_t c = 0; c < cells.size(); ++c) rows[cells[0]][kColumns[c]] = cells[c];
        }
        for (const std::string ours : {"ours --fast", "ours shortest", "self"}) {
            // A missing row reads as empty strings through operator[], so this comparison fails
            // for it.
            EXPECT_EQ(rows[ours]["solved"], "2") << ours;
            EXPECT_EQ(rows[ours]["invalid"], "0") << ours;
            EXPECT_NE(rows[ours]["median ms"], "-") << ours;
        }
        EXPECT_EQ(rows["ours --fast"]["timed"], "search call");
        EXPECT_EQ(rows["self"]["timed"], "process - start-up");
        // The same fast search runs behind both rows, so the solutions must have equal length even
        // though the two are timed differently.
        EXPECT_EQ(rows["self"]["mean pours"], rows["ours --fast"]["mean pours"]);
        EXPECT_EQ(rows["ours shortest"]["over shortest"], "+0.00");
        // Both deals are solvable, as our own rows show, so claiming "unsolvable" counts as
        // invalid just like a refused or unreadable pour. With no valid answer there is no median.
        for (const std::string wrong : {"refused", "garbled", "pessimist"}) {
            EXPECT_EQ(rows[wrong]["invalid"], "2") << wrong;
            EXPECT_EQ(rows[wrong]["median ms"], "-") << wrong;
        }
        EXPECT_EQ(rows["crash"]["no answer"], "2");
        // Searching from this class's heading keeps class 4's notes from satisfying the checks for
        // class 6.
        const auto note = [&](const std::string& text) {
            return std::find(head, run.out.end(), text) != run.out.end();
        };
        // "0>0" reads as a pour and fails only when played, whereas "0-1" below already fails as
        // text; the notes end differently, yet both count as invalid.
        EXPECT_TRUE(note("- refused, seed 1000: pour 1 (0>0) is refused by the pour rule (wrong)"));
        EXPECT_TRUE(note(
            "- garbled, seed 1001: line 1: '0-1' is not a pour (FROM>TO, tubes counted from 0) "
            "(invalid)"));
        EXPECT_TRUE(note("- crash, seed 1000: no answer: exit 3"));
    }
}

TEST_F(PeerRun, BadArgumentsAreOneLineAndExitTwo) {
    // In turn: a value that is not a number, an option lacking its value, an adapter without `=`,
    // and an unknown option.
    for (const std::string args : {"--classes six", "--count", "adapter-without-name", "--bogus"}) {
        const Outcome run = Runner(args);
        EXPECT_EQ(run.code, 2) << args;
        ASSERT_FALSE(run.err.empty()) << args;
        EXPECT_TRUE(run.err[0].starts_with("error: peers: ")) << run.err[0];
    }
}

}  // namespace
