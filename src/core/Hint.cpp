// The hint's search: one call of the solver in its shortest mode, whose fast phase's answer
// is what is left when the shortest phase runs out of budget.
#include "core/Hint.h"

#include <stdexcept>

#include "solver/Solver.h"

namespace Colvane::Gameplay {

HintAnswer Hint::For(const Rules::Board& board, std::uint64_t maxNodes) {
    HintAnswer answer;
    if (board.IsWon()) {
        answer.why = "the level is won";
        return answer;
    }
    Search::SolveOptions options;
    options.mode = Search::SolveMode::Shortest;
    options.maxNodes = maxNodes;
    options.maxStates = maxNodes;
    Search::SolveResult r;
    try {
        r = Search::Solver::Solve(board, options);
    } catch (const std::invalid_argument&) {
        answer.why = "the board is too large for the solver";
        return answer;
    }
    if (r.solvable && !r.moves.empty()) {
        answer.found = true;
        answer.from = r.moves.front().from;
        answer.to = r.moves.front().to;
        answer.shortest = r.optimal;
    } else if (r.decided) {
        answer.why = "no solution without an undo or an extra tube";
    } else {
        answer.why = "no solution found within the search budget";
    }
    return answer;
}

}  // namespace Colvane::Gameplay
