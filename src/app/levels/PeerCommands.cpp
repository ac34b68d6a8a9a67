// deals, solve-stdin and verify: the level tool's side of the side-by-side comparison that
// bench/peers/run drives. Each process solves or checks one deal, so that a solver is always
// measured from a fresh start, as any other solver's adapter is.
#include "PeerCommands.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "DealText.h"
#include "platform/engine/base/Debug.h"
#include "rules/RandomDeal.h"
#include "solver/Solver.h"

namespace PeerCommands {

namespace {

using Colvane::Rules::Board;
namespace Search = Colvane::Search;

// Prints random deals, solves one deal, or judges an answer to one. The solving command writes the
// same answer text that the verifying command reads. Verifying replays the pours on a copy of the
// board, runs our own shortest search on the original, and joins the two into a verdict printed as
// one JSON line. Faults in the input are logged and give their own exit code, apart from that of
// an answer that was read but is wrong.
constexpr int kExitClean = 0;
constexpr int kExitWrong = 1;
constexpr int kExitBad = 2;

// The one deal of a text (blank lines aside); `where` names it in the error.
std::optional<Board> OneDeal(std::istream& in, const std::string& where) {
    std::optional<std::string> deal;
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (deal) {
            Debug::LogError(where + ": more than one deal (one line of tubes expected)");
            return std::nullopt;
        }
        deal = line;
    }
    std::string error;
    // Text with no deal is passed on as an empty line, so that ParseDeal words the error.
    auto board = DealText::ParseDeal(deal.value_or(""), error);
    if (!board) Debug::LogError(where + ": " + error);
    return board;
}

// Our proven shortest; a deal the solver cannot encode is left undecided.
Search::SolveResult SolveShortest(const Board& board) {
    try {
        return Search::Solver::Solve(board, {});
    } catch (const std::invalid_argument&) {
        Search::SolveResult none;
        none.decided = false;
        return none;
    }
}

// `name` is one of "wrong", "unsolvable", "unchecked", "none" and "win". `why` also decides the
// exit code of Verify, so it must stay unset for all but "wrong".
struct Verdict {
    std::string name;
    std::optional<std::string> why;  // set when the answer is wrong
};

Verdict Judge(const Board& board, const DealText::Answer& answer,
              const std::optional<std::string>& notWinning, const Search::SolveResult& ours) {
    // Comes first because such an answer has no pours, and the replay will usually have called
    // that "not won after 0 pours". The claim is judged by our search instead: a win found refutes
    // it, a finished search without one confirms it, and an unfinished one leaves it unchecked.
    if (answer.unsolvable) {
        if (ours.solvable)
            return {"wrong", "says unsolvable, but " + std::to_string(ours.length) + " pours win"};
        return {ours.decided ? "unsolvable" : "unchecked", std::nullopt};
    }
    // Must precede the `notWinning` test, or a solver that gave up would be called wrong. On a
    // deal that is already won, no pours at all is a win.
    if (answer.Empty() && !board.IsWon()) return {"none", std::nullopt};
    if (notWinning) return {"wrong", notWinning};
    return {"win", std::nullopt};
}

// Why the pours do not win, or nothing when they do; an index outside the deal is `bad`.
std::optional<std::string> Replay(Board board, const std::vector<DealText::Pour>& pours,
                                  std::string& bad) {
    // `board` is a copy, so the caller's deal is still unplayed when it is solved afterwards.
    for (std::size_t i = 0; i < pours.size(); ++i) {
        const auto [from, to] = pours[i];
        const std::string pour = "pour " + std::to_string(i + 1) + " (" + std::to_string(from) +
                                 ">" + std::to_string(to) + ")";
        // Only the upper bound needs a test, as the parser has already refused negative indices.
        // It must come before the pour, which uses both as tube numbers.
        for (const int t : {from, to})
            if (t >= board.TubeCount()) {
                bad = pour + ": no tube " + std::to_string(t) + " (the deal has " +
                      std::to_string(board.TubeCount()) + ", counted from 0)";
                return std::nullopt;
            }
        if (board.Pour(from, to) == 0) return pour + " is refused by the pour rule";
    }
    if (!board.IsWon()) return "not won after " + std::to_string(pours.size()) + " pours";
    return std::nullopt;
}

}  // namespace

int Deals(int colors, int empty, int count, unsigned seed) {
    // Deal i uses seed + i: a count of 3 from seed 10 uses seeds 10, 11 and 12. The sum is
    // unsigned, so it wraps at the top rather than overflowing.
    for (int i = 0; i < count; ++i)
        std::cout << DealText::WriteDeal(Colvane::Rules::RandomDeal(
                         colors, empty, seed + static_cast<unsigned>(i)))
                  << "\n";
    return kExitClean;
}

int SolveStdin(bool fast) {
    const auto board = OneDeal(std::cin, "solve-stdin: standard input");
    if (!board) return kExitBad;
    Search::SolveOptions options;
    options.mode = fast ? Search::SolveMode::Fast : Search::SolveMode::Shortest;
    Search::SolveResult r;
    // The clock starts after the deal is read and stops before anything is printed, so the time
    // covers the solver call alone.
    const auto start = std::chrono::steady_clock::now();
    try {
        r = Search::Solver::Solve(*board, options);
    } catch (const std::invalid_argument& e) {
        Debug::LogError(std::string("solve-stdin: the solver cannot take the deal (") + e.what() +
                        ")");
        return kExitBad;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    std::vector<DealText::Pour> pours;
    for (const auto& m : r.moves) pours.push_back({m.from, m.to});
    // An undecided search prints neither pours nor "unsolvable", only its time, and Verify reads
    // that as no answer.
    if (r.solvable && !pours.empty()) std::cout << DealText::WritePours(pours) << "\n";
    if (!r.solvable && r.decided) std::cout << "unsolvable\n";
    // Mixes stdio with std::cout; the lines keep their order as long as the two stay synchronised,
    // which is the default.
    std::printf("time_ms %.4f\n", ms);
    return kExitClean;
}

int Verify(const std::string& dealPath, const std::string& answerPath) {
    std::ifstream dealFile(dealPath);
    if (!dealFile) {
        Debug::LogError("verify: cannot read the deal " + dealPath);
        return kExitBad;
    }
    const auto board = OneDeal(dealFile, "verify: " + dealPath);
    if (!board) return kExitBad;
    std::ifstream answerFile;
    // For "-" the file stays unopened, and the parser is given standard input below.
    if (answerPath != "-") answerFile.open(answerPath);
    if (answerPath != "-" && !answerFile) {
        Debug::LogError("verify: cannot read the answer " + answerPath);
        return kExitBad;
    }
    const std::string answerName = answerPath == "-" ? "standard input" : answerPath;
    std::string error;
    const auto answer =
        DealText::ParseAnswer(answerPath == "-" ? std::cin : answerFile, error);
    if (!answer) {
        Debug::LogError("verify: " + answerName + ": " + error);
        return kExitBad;
    }
    std::string bad;
    const auto wrong = Replay(*board, answer->pours, bad);
    // Must be looked at before `wrong`: with a bad index Replay returns nothing, just as it does
    // for a win.
    if (!bad.empty()) {
        Debug::LogError("verify: " + answerName + ": " + bad);
        return kExitBad;
    }
    const Search::SolveResult ours = SolveShortest(*board);
    const Verdict verdict = Judge(*board, *answer, wrong, ours);
    nlohmann::ordered_json line;
    line["verdict"] = verdict.name;
    if (verdict.why) line["why"] = *verdict.why;
    line["pours"] = answer->pours.size();
    // Null when our search found no win, whether it proved that there is none or stayed undecided.
    // A winning answer longer than this number still has the verdict "win".
    line["shortest"] = ours.solvable ? nlohmann::json(ours.length) : nlohmann::json();
    line["optimal"] = ours.solvable && ours.optimal;
    line["time_ms"] = answer->timeMs ? nlohmann::json(*answer->timeMs) : nlohmann::json();
    std::cout << line.dump() << "\n";
    // "none" and "unchecked" exit with 0 as well, so a caller has to read the verdict to tell them
    // from a win.
    return verdict.why ? kExitWrong : kExitClean;
}

}  // namespace PeerCommands
