// The solver's fast phase: a greedy depth-first search that answers the first win it meets.
#pragma once

#include <cstdint>

#include "solver/SearchPhase.h"

namespace Colvane::Search {

/// Searches from the unsorted start codes until a win, a proof that none exists, or the
/// budget of `options` runs out.
template <int B>
Phase FastSearch(PackedBoard<B>& board, const std::uint64_t* start, const SolveOptions& options);

extern template Phase FastSearch<4>(PackedBoard<4>&, const std::uint64_t*, const SolveOptions&);
extern template Phase FastSearch<8>(PackedBoard<8>&, const std::uint64_t*, const SolveOptions&);

/// The fast mode on a board of capacity four, straight from the board: fills `out` and answers
/// true, or answers false (leaving `out` alone) for a board it does not take.
bool SolveFast(const Rules::Board& board, const SolveOptions& options, SolveResult& out);

}  // namespace Colvane::Search
