// deals, solve-stdin and verify: the level tool's side of the side-by-side comparison that
// bench/peers/run drives. Each process solves or checks one deal, so that a solver is always
// measured from a fresh start, as any other solver's adapter is.
#include "PeerCommands.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "DealText.h"
#include "levels/table/LevelFile.h"
#include "platform/engine/base/Debug.h"
#include "rules/RandomDeal.h"
#include "solver/Solver.h"

namespace Brimly::PeerCommands {

namespace {

using Colvane::Rules::Board;
namespace Search = Colvane::Search;

constexpr int kExitClean = 0;
constexpr int kExitWrong = 1;
constexpr int kExitBad = 2;
constexpr int kExitGaveUp = 3;

// "gave up after N states, M MB": where a search's budget stopped it.
std::string GaveUp(const Search::SolveResult& r) {
    const std::uint64_t mb = (r.bytes + (std::uint64_t{1} << 20) - 1) >> 20;
    return "gave up after " + std::to_string(r.nodes) + " states, " + std::to_string(mb) + " MB";
}

// A named file, or standard input for "-", read whole within the tables' limit; on failure
// nothing, after one line naming the file (`who` is the command).
std::optional<std::string> Input(const std::string& who, const std::string& path,
                                 std::string_view what) {
    std::string error;
    auto text = path == "-" ? LevelFile::ReadOpen(STDIN_FILENO, error, what)
                            : LevelFile::Read(path, error, what);
    if (!text)
        Debug::LogError(who + ": " + (path == "-" ? std::string("standard input") : path) + " " +
                        error);
    return text;
}

// The one deal of a text (blank lines aside); `where` names it in the error.
std::optional<Board> OneDeal(const std::string& text, std::string_view where) {
    std::optional<std::string_view> deal;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        if (deal) {
            Debug::LogError(std::string(where) +
                            ": more than one deal (one line of tubes expected)");
            return std::nullopt;
        }
        deal = line;
    }
    std::string error;
    auto board = DealText::ParseDeal(deal.value_or(""), error);
    if (!board) Debug::LogError(std::string(where) + ": " + error);
    return board;
}

// Our proven shortest; a deal the solver cannot encode is left undecided.
Search::SolveResult SolveShortest(const Board& board) {
    try {
        auto r = Search::Solver::Solve(board, {});
        if (!r.decided) Debug::LogWarning("verify: our shortest search " + GaveUp(r));
        return r;
    } catch (const std::invalid_argument& e) {
        Debug::LogWarning(std::string("verify: our solver cannot take the deal (") + e.what() +
                          ")");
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

// The verdict on pours (or no answer) needs no search; a claim of "unsolvable" needs `ours`.
Verdict Judge(const Board& board, const DealText::Answer& answer,
              const std::optional<std::string>& notWinning) {
    if (answer.Empty() && !board.IsWon()) return {"none", std::nullopt};
    if (notWinning) return {"wrong", notWinning};
    return {"win", std::nullopt};
}

Verdict JudgeUnsolvable(const Search::SolveResult& ours) {
    if (ours.solvable)
        return {"wrong", "says unsolvable, but " + std::to_string(ours.length) + " pours win"};
    return {ours.decided ? "unsolvable" : "unchecked", std::nullopt};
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
    for (int i = 0; i < count; ++i)
        std::cout << DealText::WriteDeal(
                         Colvane::Rules::RandomDeal(colors, empty, seed + static_cast<unsigned>(i)))
                  << "\n";
    return kExitClean;
}

int SolveStdin(bool fast, std::uint64_t maxMegabytes) {
    const auto text = Input("solve-stdin", "-", "a deal");
    if (!text) return kExitBad;
    const auto board = OneDeal(*text, "solve-stdin: standard input");
    if (!board) return kExitBad;
    Search::SolveOptions options;
    options.mode = fast ? Search::SolveMode::Fast : Search::SolveMode::Shortest;
    if (maxMegabytes != 0) options.maxBytes = maxMegabytes << 20;
    Search::SolveResult r;
    const auto start = std::chrono::steady_clock::now();
    try {
        r = Search::Solver::Solve(*board, options);
    } catch (const std::invalid_argument& e) {
        Debug::LogError(std::string("solve-stdin: the solver cannot take the deal (") + e.what() +
                        ")");
        return kExitBad;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::vector<DealText::Pour> pours;
    for (const auto& m : r.moves) pours.push_back({m.from, m.to});
    if (r.solvable && !pours.empty()) std::cout << DealText::WritePours(pours) << "\n";
    if (!r.solvable && r.decided) std::cout << "unsolvable\n";
    std::printf("time_ms %.4f\n", ms);
    if (!r.decided) {
        Debug::LogError("solve-stdin: " + GaveUp(r));
        return kExitGaveUp;
    }
    return kExitClean;
}

int Verify(const std::string& dealPath, const std::string& answerPath) {
    const auto dealText = Input("verify", dealPath, "a deal");
    if (!dealText) return kExitBad;
    const auto board = OneDeal(*dealText, "verify: " + dealPath);
    if (!board) return kExitBad;
    const auto answerText = Input("verify", answerPath, "an answer");
    if (!answerText) return kExitBad;
    const std::string answerName = answerPath == "-" ? "standard input" : answerPath;
    std::string error;
    std::istringstream answerIn(*answerText);
    const auto answer = DealText::ParseAnswer(answerIn, error);
    if (!answer) {
        Debug::LogError("verify: " + answerName + ": " + error);
        return kExitBad;
    }
    std::string bad;
    const auto wrong = Replay(*board, answer->pours, bad);
    if (!bad.empty()) {
        Debug::LogError("verify: " + answerName + ": " + bad);
        return kExitBad;
    }
    // The answer is judged first: the shortest search runs only for a claim of "unsolvable"
    // and for a win, whose length it is compared with.
    Search::SolveResult ours;
    ours.decided = false;
    if (answer->unsolvable || (!wrong && !answer->Empty())) ours = SolveShortest(*board);
    const Verdict verdict =
        answer->unsolvable ? JudgeUnsolvable(ours) : Judge(*board, *answer, wrong);
    nlohmann::ordered_json line;
    line["verdict"] = verdict.name;
    if (verdict.why) line["why"] = *verdict.why;
    line["pours"] = answer->pours.size();
    line["shortest"] = ours.solvable ? nlohmann::json(ours.length) : nlohmann::json();
    line["optimal"] = ours.solvable && ours.optimal;
    line["time_ms"] = answer->timeMs ? nlohmann::json(*answer->timeMs) : nlohmann::json();
    std::cout << line.dump() << "\n";
    return verdict.why ? kExitWrong : kExitClean;
}

}  // namespace Brimly::PeerCommands
