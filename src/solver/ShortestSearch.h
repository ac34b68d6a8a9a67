// The solver's shortest phase: A* over packed states, proving the fewest pours that win.
#pragma once

#include <cstdint>

#include "solver/SearchPhase.h"

namespace Colvane::Search {

/// Searches from the unsorted start codes for a win in fewer than `upper` pours; finds a
/// shortest one, or proves there is none below `upper`, unless the budget runs out first.
template <int B>
Phase ShortestSearch(PackedBoard<B>& board, const std::uint64_t* start, int upper,
                     const SolveOptions& options);

/// Frees the tables this thread's shortest searches keep between calls.
void ReleaseShortestSearch();

extern template Phase ShortestSearch<4>(PackedBoard<4>&, const std::uint64_t*, int,
                                        const SolveOptions&);
extern template Phase ShortestSearch<8>(PackedBoard<8>&, const std::uint64_t*, int,
                                        const SolveOptions&);

}  // namespace Colvane::Search
