// The hint's search: one call of the solver in its shortest mode, whose fast phase's answer
// is what is left when the shortest phase runs out of budget.
#include "core/Hint.h"

#include <stdexcept>

#include "solver/Solver.h"

namespace Colvane::Gameplay {

namespace {

// The shortest way on from `board` after the pour from -> to, in pours including that one;
// -1 when there is none within the budget.
int LengthAfter(const Rules::Board& board, int from, int to, std::uint64_t maxNodes) {
    Rules::Board next = board;
    next.Pour(from, to);
    if (next.IsWon()) return 1;
    Search::SolveOptions options;
    options.mode = Search::SolveMode::Shortest;
    options.maxNodes = maxNodes;
    options.maxStates = maxNodes;
    const Search::SolveResult r = Search::Solver::Solve(next, options);
    return r.solvable ? r.length + 1 : -1;
}

// Among the pours from tubes that may be lifted, the one that starts the shortest way.
HintAnswer AmongLiftable(const Rules::Board& board, std::uint64_t maxNodes,
                         const std::function<bool(int)>& canLift) {
    HintAnswer answer;
    int best = -1;
    for (int from = 0; from < board.TubeCount(); ++from) {
        if (!canLift(from)) continue;
        for (int to = 0; to < board.TubeCount(); ++to) {
            if (to == from || !board.CanPour(from, to)) continue;
            const int length = LengthAfter(board, from, to, maxNodes);
            if (length < 0 || (best >= 0 && length >= best)) continue;
            best = length;
            answer.found = true;
            answer.from = from;
            answer.to = to;
        }
    }
    if (!answer.found) answer.why = "no pour the tutorial allows leads to a win";
    return answer;
}

}  // namespace

std::string Hint::WhyUnwinnable(const Rules::Board& board) {
    if (!board.IsWon()) return "";
    // A sorted board the game has not called won started so (the win check follows a pour), and
    // its full tubes are corked: nothing can be poured, so nothing can win it.
    for (const Rules::Tube& tube : board.Tubes())
        if (!tube.IsEmpty())
            return "the level starts sorted, so there is no pour to make and it cannot be won";
    return "the level holds no liquid, so there is nothing to pour and it cannot be won";
}

HintAnswer Hint::For(const Rules::Board& board, std::uint64_t maxNodes,
                     const std::function<bool(int)>& canLift) {
    HintAnswer answer;
    if (board.IsWon()) {
        answer.why = WhyUnwinnable(board);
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
    if (r.solvable && !r.moves.empty() && canLift && !canLift(r.moves.front().from))
        return AmongLiftable(board, maxNodes, canLift);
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
