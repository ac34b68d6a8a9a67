// brimly-levels deals, solve-stdin and verify as programs: the exported deals are the shared
// seeded boards, our own answers replay and win, and every kind of wrong or unreadable answer
// or deal gets its verdict or its one error line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Programs.h"
#include "rules/RandomDeal.h"

namespace {

using Brimly::Programs::Outcome;

// A deal line back into colour lists, by splitting alone (independent of the tool's reader).
std::vector<std::vector<int>> ListsOf(const std::string& line) {
    std::vector<std::vector<int>> lists;
    std::istringstream tubes(line);
    for (std::string tube; tubes >> tube;) {
        // The list is added before the "-" check, so an empty tube keeps its place: "0,1 -" gives
        // {{0,1},{}}.
        lists.emplace_back();
        if (tube == "-") continue;
        std::istringstream ids(tube);
        for (std::string id; std::getline(ids, id, ',');) lists.back().push_back(std::stoi(id));
    }
    return lists;
}

// Adds three ways of running the tool to ProgramTest: one to make a seeded deal, one to go through
// the shell, one to judge an answer.
class PeerDeals : public Brimly::Programs::ProgramTest {
  protected:
    std::string Deal(int colours, int empty, unsigned seed) {
        const Outcome run = Run("brimly-levels", "deals --colours " + std::to_string(colours) +
                                                     " --empty " + std::to_string(empty) +
                                                     " --count 1 --seed " + std::to_string(seed));
        // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded
        // here and the caller gets the first line, or an empty string if nothing was printed.
        EXPECT_EQ(run.code, 0);
        return run.out.empty() ? "" : run.out[0];
    }
    // The tool with `line` as the shell reads it, its standard input redirected there.
    Outcome RunLine(const std::string& line) {
        // Output goes to files because std::system returns only a status. It waits for the command
        // to end, so both files are complete when they are read back.
        const auto out = dir_ / "stdout";
        const auto err = dir_ / "stderr";
        const std::string command = std::string(BRIMLY_BINARY_DIR "/src/app/brimly-levels ") +
                                    line + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        Outcome run;
        // A run ended by a signal has no exit code; -1 matches none of the codes the tests expect.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Brimly::Programs::Lines(Brimly::Programs::Slurp(out));
        run.err = Brimly::Programs::Lines(Brimly::Programs::Slurp(err));
        return run;
    }
    Outcome Verify(const std::string& deal, const std::string& answer) {
        // The deal goes in as a file and the answer on standard input, which "-" stands for.
        // deal.txt is written anew on each call, so one test can judge several answers.
        return Run("brimly-levels", "verify " + Write("deal.txt", deal + "\n").string() + " -",
                   answer);
    }
};

TEST_F(PeerDeals, DealsAreTheSeededBoardsOfTheBenchmark) {
    for (const auto& [colours, empty] : {std::pair{6, 2}, {13, 2}, {12, 1}}) {
        const Outcome run =
            Run("brimly-levels", "deals --colours " + std::to_string(colours) + " --empty " +
                                     std::to_string(empty) + " --count 4 --seed 1000");
        ASSERT_EQ(run.code, 0) << colours;
        ASSERT_EQ(run.out.size(), 4u);
        // Line i must equal the board of seed 1000 + i, so a count of 4 covers seeds 1000 to 1003
        // and any one of them can be made again alone with --count 1.
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(ListsOf(run.out[i]),
                      Colvane::Rules::RandomDeal(colours, empty, 1000 + i).ColorLists())
                << colours << "+" << empty << " seed " << 1000 + i;
    }
}

TEST_F(PeerDeals, OurAnswersReplayAndWinTheShortestInTheFewestPours) {
    for (const unsigned seed : {1000u, 1001u}) {
        const std::string deal = Deal(9, 2, seed);
        for (const std::string mode : {"--fast", "--shortest"}) {
            const Outcome solved = Run("brimly-levels", "solve-stdin " + mode, deal + "\n");
            ASSERT_EQ(solved.code, 0) << solved.err.size();
            ASSERT_EQ(solved.out.size(), 2u);
            EXPECT_TRUE(solved.out[1].starts_with("time_ms ")) << solved.out[1];
            // The solver's whole output is handed back, time line included, so this also holds the
            // two commands to one answer format.
            const Outcome run = Verify(deal, solved.out[0] + "\n" + solved.out[1] + "\n");
            ASSERT_EQ(run.code, 0);
            ASSERT_EQ(run.out.size(), 1u);
            // The parsed value is const, and nlohmann's const operator[] needs the key to exist,
            // so every key read below must be in the verdict line.
            const auto line = nlohmann::json::parse(run.out[0]);
            EXPECT_EQ(line["verdict"], "win") << mode;
            // Expected of --fast too, where the pours may exceed the shortest, so the flag must
            // not be read as saying that this answer has the fewest pours.
            EXPECT_TRUE(line["optimal"].get<bool>());
            EXPECT_TRUE(line["time_ms"].is_number());
            const int pours = line["pours"].get<int>();
            // Each pour is written FROM>TO with a single '>', so counting that sign gives the
            // number of pours without parsing the line.
            EXPECT_EQ(pours, std::count(solved.out[0].begin(), solved.out[0].end(), '>'));
            if (mode == "--shortest")
                EXPECT_EQ(pours, line["shortest"].get<int>());
            else
                EXPECT_GE(pours, line["shortest"].get<int>());
        }
    }
}

TEST_F(PeerDeals, AnUnsolvableDealIsSaidSoAndTheClaimIsConfirmed) {
    // Two half-full tubes with different tops and no room to move anything aside.
    const std::string deal = "0,1 1,0";
    const Outcome solved = Run("brimly-levels", "solve-stdin", deal + "\n");
    // A deal without a solution is a result, not a failure, hence exit 0.
    ASSERT_EQ(solved.code, 0);
    ASSERT_FALSE(solved.out.empty());
    EXPECT_EQ(solved.out[0], "unsolvable");
    // No time line is sent here, so verify must accept an answer without one.
    const Outcome run = Verify(deal, "unsolvable\n");
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(run.out[0])["verdict"], "unsolvable");
}

// The exit code decides how a case is checked: with 1, says is the start of the JSON why; with 2,
// it is the full text after the error prefix.
struct AnswerCase {
    const char* answer;
    int code;
    const char* says;  // the verdict's why (exit 1) or the error line's end (exit 2)
};

TEST_F(PeerDeals, WrongAndUnreadableAnswersAreToldApart) {
    // Six colours and two empty tubes make 8 tubes, numbered 0 to 7. So 0>99 is unreadable (exit
    // 2), while 0>0 can be read but breaks the pour rule (exit 1), and 0>6 is a legal pour that
    // does not yet win.
    const std::string deal = Deal(6, 2, 1000);
    const AnswerCase cases[] = {
        {"0>0\n", 1, "pour 1 (0>0) is refused by the pour rule"},
        {"0>6\n", 1, "not won after 1 pours"},
        {"unsolvable\n", 1, "says unsolvable, but "},
        {"0>99\n", 2, "pour 1 (0>99): no tube 99 (the deal has 8, counted from 0)"},
        {"0>6\n\n0->1\n", 2, "line 3: '0->1' is not a pour (FROM>TO, tubes counted from 0)"},
        {"time_ms fast\n", 2,
         "line 1: 'time_ms fast' is not \"time_ms X\" (X ms, a number from 0)"},
        {"time_ms 1\ntime_ms 2\n", 2, "line 2: a second time_ms line"},
        {"unsolvable\n0>6\n", 2, "line 1: \"unsolvable\" beside pours"},
    };
    for (const AnswerCase& c : cases) {
        const Outcome run = Verify(deal, c.answer);
        EXPECT_EQ(run.code, c.code) << c.answer;
        if (c.code == 1) {
            ASSERT_EQ(run.out.size(), 1u) << c.answer;
            const auto line = nlohmann::json::parse(run.out[0]);
            EXPECT_EQ(line["verdict"], "wrong");
            // A prefix is enough because "says unsolvable, but " goes on with text this test
            // leaves open.
            EXPECT_TRUE(line["why"].get<std::string>().starts_with(c.says)) << line.dump();
        } else {
            // An unreadable answer gets no verdict at all, so standard output must stay empty.
            EXPECT_TRUE(run.out.empty()) << c.answer;
            EXPECT_EQ(run.err, std::vector<std::string>{
                                   std::string("error: verify: standard input: ") + c.says});
        }
    }
    // A blank answer is neither wrong nor unreadable: it has its own verdict, "none", and exit 0.
    const Outcome none = Verify(deal, "\n");
    EXPECT_EQ(none.code, 0);
    ASSERT_EQ(none.out.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(none.out[0])["verdict"], "none");
}

TEST_F(PeerDeals, AnUnreadableDealIsOneLineAndExitTwo) {
    // Tubes count from 0 and "-" counts as one, which is why the fault in "- 0,,1" is reported for
    // tube 1.
    const std::pair<const char*, const char*> cases[] = {
        {"0,x -", "tube 0 '0,x': 'x' is not a colour id (a whole number from 0)"},
        {"- 0,,1", "tube 1 '0,,1': '' is not a colour id (a whole number from 0)"},
        {"0,-1 -", "tube 0 '0,-1': '-1' is not a colour id (a whole number from 0)"},
        {"0,1,2,3,0 -", "tube 0 '0,1,2,3,0': it holds 5 layers, 4 at most"},
        {"", "no tubes (one line of tubes, e.g. \"0,1,0,1 1,0,1,0 -\")"},
        {"0 -\n0 -", "more than one deal (one line of tubes expected)"},
    };
    for (const auto& [deal, says] : cases) {
        const Outcome solved = Run("brimly-levels", "solve-stdin --fast", std::string(deal) + "\n");
        EXPECT_EQ(solved.code, 2) << deal;
        EXPECT_TRUE(solved.out.empty()) << deal;
        EXPECT_EQ(solved.err, std::vector<std::string>{
                                  std::string("error: solve-stdin: standard input: ") + says});
        // The same text goes through verify as a file. The answer 0>1 is well formed, so the deal
        // alone can cause the error, and the message differs only in naming the command and the
        // path.
        const std::string path = Write("bad.txt", std::string(deal) + "\n").string();
        const Outcome verified = Run("brimly-levels", "verify " + path + " -", "0>1\n");
        EXPECT_EQ(verified.code, 2) << deal;
        EXPECT_EQ(verified.err, std::vector<std::string>{"error: verify: " + path + ": " + says});
    }
}

TEST_F(PeerDeals, DealsRefusesWhatItCannotMake) {
    // In order: no seed, no colours, 250 + 6 = 256 tubes where 255 is the limit, a negative count,
    // and an option deals does not take.
    for (const std::string args :
         {"--colours 6 --empty 2 --count 5", "--colours 0 --empty 2 --count 5 --seed 1",
          "--colours 250 --empty 6 --count 1 --seed 1", "--colours 6 --empty 2 --count -1 --seed 1",
          "--colours 6 --empty 2 --count 1 --seed 1 --fast"}) {
        const Outcome run = Run("brimly-levels", "deals " + args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
        // More lines may follow the first here, unlike the tube limit below, which must give
        // exactly one.
        ASSERT_FALSE(run.err.empty());
        EXPECT_TRUE(run.err[0].starts_with("brimly-levels: ")) << run.err[0];
    }
    // Too many tubes is one line, however large the numbers (their sum would not fit an int).
    for (const std::string args : {"--colours 2147483647 --empty 2147483647",
                                   "--colours 1 --empty 2147483647", "--colours 255 --empty 1"}) {
        // The last pair, 255 + 1 = 256, is just one over the limit, while 1 + 2147483647 already
        // passes the largest 32-bit int.
        const Outcome run = Run("brimly-levels", "deals " + args + " --count 1 --seed 1");
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
        ASSERT_EQ(run.err.size(), 1u) << args;
        EXPECT_TRUE(run.err[0].starts_with("brimly-levels: deals has 255 tubes at most"))
            << run.err[0];
    }
}

TEST_F(PeerDeals, FilesThatAreNoDealOrAnswerAreNamedInOneLine) {
    // A valid deal, so in the cases that use it only the answer can be at fault.
    const std::string deal = Write("deal.txt", Deal(6, 2, 1000) + "\n").string();
    const std::string missing = (dir_ / "missing.txt").string();
    struct Case {
        std::string line;  // with its standard input
        std::string says;
    };
    // /dev/zero never ends, so the size limit has to act during reading; a reader that waited for
    // the end would never return. In the first case x is not created by the test, yet the message
    // is about /tmp: the deal is checked before the answer.
    const Case cases[] = {
        {"verify /tmp x", "error: verify: /tmp is a directory, not a deal"},
        {"verify " + deal + " /tmp", "error: verify: /tmp is a directory, not an answer"},
        {"verify /dev/zero - </dev/null",
         "error: verify: /dev/zero is larger than 64 MB, the most a deal may hold"},
        {"verify " + deal + " /dev/zero",
         "error: verify: /dev/zero is larger than 64 MB, the most an answer may hold"},
        {"verify " + deal + " - </dev/zero",
         "error: verify: standard input is larger than 64 MB, the most an answer may hold"},
        {"solve-stdin </dev/zero",
         "error: solve-stdin: standard input is larger than 64 MB, the most a deal may hold"},
        {"verify " + missing + " - </dev/null",
         "error: verify: " + missing + " cannot be read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        // RunLine rather than Run, because some cases carry a shell redirection.
        const Outcome run = RunLine(c.line);
        EXPECT_EQ(run.code, 2) << c.line;
        EXPECT_TRUE(run.out.empty()) << c.line;
        EXPECT_EQ(run.err, std::vector<std::string>{c.says}) << c.line;
    }
}

// 70 colours and two empty tubes: beyond the four-layer engine, and its search outgrows a few
// megabytes in a few thousand states.
TEST_F(PeerDeals, ASearchOverItsMemoryBudgetGivesUpInOneLine) {
    const std::string deal = Deal(70, 2, 7);
    for (const std::string mode : {"--fast", "--shortest"}) {
        const Outcome run =
            Run("brimly-levels", "solve-stdin " + mode + " --max-mb 4", deal + "\n");
        // Giving up has its own exit code, apart from 2 for bad arguments and from 0, which an
        // unsolvable deal gets.
        EXPECT_EQ(run.code, 3) << mode;
        ASSERT_EQ(run.err.size(), 1u) << mode;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(
            run.err[0], m,
            std::regex("error: solve-stdin: gave up after ([0-9]+) states, ([0-9]+) MB")))
            << run.err[0];
        EXPECT_GT(std::stoull(m[1]), 0u);
        // Checked as the tables grow: a table may double once past the budget, never more.
        EXPECT_GE(std::stoi(m[2]), 4) << run.err[0];
        // A 4 MB budget doubled once is 8, and the bound leaves one more MB of room.
        EXPECT_LE(std::stoi(m[2]), 9) << run.err[0];
        // No pours, no verdict: only the time line.
        ASSERT_EQ(run.out.size(), 1u);
        EXPECT_TRUE(run.out[0].starts_with("time_ms ")) << run.out[0];
    }
    // Zero, a value that is no number, and a missing value are bad arguments, refused with 2
    // rather than run as a search that gives up.
    for (const std::string bad : {"--max-mb 0", "--max-mb x", "--max-mb"}) {
        const Outcome run = Run("brimly-levels", "solve-stdin " + bad, deal + "\n");
        EXPECT_EQ(run.code, 2) << bad;
    }
}

TEST_F(PeerDeals, VerifyJudgesPoursBeforeItSearches) {
    // On a deal the search gives up on, a wrong first pour is told at once: no search, so no
    // shortest length and no word of a budget.
    const std::string deal = Deal(70, 2, 7);
    // The deal has 72 tubes, 0 to 71, so 70 is in range: both answers can be read, and they earn a
    // verdict with exit 1 instead of an error with exit 2.
    for (const char* answer : {"0>0\n", "0>70\n"}) {
        const Outcome run = Verify(deal, answer);
        EXPECT_EQ(run.code, 1) << answer;
        EXPECT_TRUE(run.err.empty()) << answer;
        ASSERT_EQ(run.out.size(), 1u);
        const auto line = nlohmann::json::parse(run.out[0]);
        EXPECT_EQ(line["verdict"], "wrong");
        EXPECT_TRUE(line["shortest"].is_null());
    }
    // An answer without pours needs no search either, so even this deal gives exit 0 and no error
    // line.
    const Outcome none = Verify(deal, "\n");
    EXPECT_EQ(none.code, 0);
    EXPECT_TRUE(none.err.empty());
}

}  // namespace
