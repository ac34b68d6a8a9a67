// The shortest mode's proof on the game's own boards: iterative deepening over the pours, with
// the board kept up to date pour by pour instead of stored state by state.
#pragma once

#include "rules/Board.h"
#include "solver/SearchPhase.h"

namespace Colvane::Search {

/// Looks for a win of `board` in fewer than `upper` pours: finds a shortest one, or proves there
/// is none below `upper`, unless the budget of `options` runs out first (then `out.bound` is the
/// proven lower bound). Takes boards of capacity four with at most 64 tubes and 255 colours,
/// every colour in fours; answers false, leaving `out` alone, for any other board. Moves are in
/// the board's own tube order. Its tables are kept per thread between calls.
bool IterativeSearch(const Rules::Board& board, int upper, const SolveOptions& options, Phase& out);

/// Frees the tables IterativeSearch keeps on this thread.
void ReleaseIterativeSearch();

}  // namespace Colvane::Search
