// The solver's first-solution searches: the general greedy search over packed boards (the first
// phase of the shortest mode) and the engine that answers the fast mode on the game's boards.
#pragma once

#include <cstdint>

#include "rules/Board.h"
#include "solver/SearchPhase.h"

namespace Colvane::Search {

/// Searches from the unsorted start codes until a win, a proof that none exists, or the
/// budget of `options` runs out.
template <int B>
Phase FastSearch(PackedBoard<B>& board, const std::uint64_t* start, const SolveOptions& options);

extern template Phase FastSearch<4>(PackedBoard<4>&, const std::uint64_t*, const SolveOptions&);
extern template Phase FastSearch<8>(PackedBoard<8>&, const std::uint64_t*, const SolveOptions&);

/// The fast mode straight from the board, for boards of capacity four with at most 64 tubes,
/// 255 colours and four layers a tube: fills `out` and answers true, or answers false (leaving
/// `out` alone) for any other board. Its tables are kept per thread between calls.
bool SolveFast(const Rules::Board& board, const SolveOptions& options, SolveResult& out);

/// Frees the tables SolveFast keeps on this thread.
void ReleaseFastSearch();

}  // namespace Colvane::Search
