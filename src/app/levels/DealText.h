// The plain text deals and answers that other solvers read and write when they are compared
// with ours: a deal is one line of tubes, an answer the pours that win it.
//
// Deal: tubes separated by spaces, each its colour ids (non-negative integers) from the bottom
// layer up, separated by commas; an empty tube is "-". Every tube holds four layers at most.
//     2,0,1,0 1,2,2,0 0,1,2,1 - -
// Answer: pours "FROM>TO" (tubes counted from 0 in the deal's order) separated by spaces or
// line breaks; or the line "unsolvable"; optionally one line "time_ms X", the time the search
// call alone took. Blank lines are skipped; nothing at all means no answer.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Board.h"

namespace Brimly::DealText {

/// The most tubes a deal may have (the solver encodes a tube index in a byte).
inline constexpr int kMaxTubes = 255;
/// The most pours an answer may give; far beyond any winning line of a 255-tube deal.
inline constexpr std::size_t kMaxPours = 1'000'000;

/// One deal line; on failure nothing, and `error` says which tube and why.
std::optional<Colvane::Rules::Board> ParseDeal(std::string_view line, std::string& error);
/// The line ParseDeal reads back to the same board.
std::string WriteDeal(const Colvane::Rules::Board& board);

struct Pour {
    int from = 0;
    int to = 0;
};

struct Answer {
    std::vector<Pour> pours;
    bool unsolvable = false;
    std::optional<double> timeMs;
    /// Neither pours nor "unsolvable": the solver gave no answer.
    bool Empty() const { return pours.empty() && !unsolvable; }
};

/// Reads a whole answer; on failure nothing, and `error` says which line and why. Tube indices
/// are checked against the deal later, where its size is known.
std::optional<Answer> ParseAnswer(std::istream& in, std::string& error);

/// The answer line of our own pours, "FROM>TO" separated by spaces.
std::string WritePours(const std::vector<Pour>& pours);

}  // namespace Brimly::DealText
