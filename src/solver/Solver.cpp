// The solver: the fast phase, then, unless it already proved its answer shortest, the shortest
// phase bounded by the fast answer; the two phases' effort is summed for the level tool's
// grading. Moves are pruned only where the result is a state already counted, so both the
// shortest length and solvability are exact.
#include "solver/Solver.h"

#include <algorithm>
#include <climits>

#include "solver/FastSearch.h"
#include "solver/IterativeSearch.h"
#include "solver/PackedBoard.h"
#include "solver/ShortestSearch.h"

namespace Colvane::Search {

namespace {

using Rules::Board;

void Accumulate(const Phase& p, SolveResult& r) {
    r.nodes += p.nodes;
    r.generated += p.generated;
    r.stored += p.stored;
    r.deadEnds += p.deadEnds;
    r.bytes = std::max(r.bytes, p.bytes);
}

// The shortest phase after a first solution of `length` pours (or none, INT_MAX): proves it
// shortest or finds a shorter one, within the budget.
template <int B>
void Shorten(PackedBoard<B>& board, const std::uint64_t* start, const SolveOptions& options,
             SolveResult& r) {
    const Phase best = ShortestSearch(board, start, r.solvable ? r.length : INT_MAX, options);
    Accumulate(best, r);
    if (best.found) {
        r.solvable = true;
        r.moves = best.moves;
        r.length = static_cast<int>(best.moves.size());
        r.optimal = true;
        r.bound = r.length;
        r.decided = true;
    } else if (best.exhausted) {
        // Nothing shorter than the first solution exists, or nothing at all.
        r.optimal = r.solvable;
        r.bound = r.solvable ? r.length : 0;
        r.decided = true;
    } else {
        r.bound = std::max(r.bound, best.bound);
        r.decided = r.solvable;
    }
}

template <int B>
void Run(const PackedStart& packed, const SolveOptions& options, SolveResult& r) {
    PackedBoard<B> board(packed.layout);
    const std::uint64_t* start = packed.codes.data();
    std::vector<Candidate> all;
    board.Expand(start, 0, false, all);  // unpruned: every legal pour
    r.startMoves = static_cast<int>(all.size());
    const int h0 = board.Heuristic(start);
    r.bound = h0;
    const Phase fast = FastSearch(board, start, options);
    Accumulate(fast, r);
    if (fast.found) {
        r.solvable = true;
        r.moves = fast.moves;
        r.length = static_cast<int>(fast.moves.size());
        r.optimal = r.length == h0;
        if (r.optimal) r.bound = r.length;
    } else if (fast.exhausted) {
        r.decided = true;
        r.bound = 0;
        return;
    }
    if (options.mode == SolveMode::Fast || r.optimal) {
        r.decided = fast.found;
        return;
    }
    Shorten(board, start, options, r);
}

// The proof on the game's own boards, after the four-layer engine's first solution.
bool ProveFour(const Board& board, const SolveOptions& options, SolveResult& r) {
    Phase best;
    if (!IterativeSearch(board, r.length, options, best)) return false;
    Accumulate(best, r);
    if (best.found) {
        r.moves = best.moves;
        r.length = static_cast<int>(best.moves.size());
        r.optimal = true;
        r.bound = r.length;
    } else if (best.exhausted) {
        r.optimal = true;
        r.bound = r.length;
    } else {
        r.bound = std::max(r.bound, best.bound);
    }
    return true;
}

int StartMoves(const Board& board) {
    int moves = 0;
    for (int i = 0; i < board.TubeCount(); ++i) {
        for (int j = 0; j < board.TubeCount(); ++j) moves += board.CanPour(i, j) ? 1 : 0;
    }
    return moves;
}

}  // namespace

SolveResult Solver::Solve(const Board& board, const SolveOptions& options) {
    SolveResult r;
    if (options.mode == SolveMode::Fast && SolveFast(board, options, r)) return r;
    // On the game's own boards the four-layer engine gives the first solution, shorter and
    // sooner than the general search's, and iterative deepening proves it or finds a shorter.
    if (options.mode == SolveMode::Shortest) {
        SolveOptions fast = options;
        fast.mode = SolveMode::Fast;
        // A win comes replayed and its proof keeps exact keys; "no win" rests on the engine's
        // 64-bit state hashes (odds of about 2^-64 a pair of states), as in the fast mode.
        if (SolveFast(board, fast, r) && r.decided &&
            (!r.solvable || r.optimal || ProveFour(board, options, r)))
            return r;
        r = SolveResult{};
    }
    // Otherwise (the engine's budget ran out, or it does not take the board) the general search
    // decides.
    const bool won = board.IsWon();
    const PackedStart packed = won ? PackedStart{} : Pack(board);
    if (won || !packed.allowsAWin) {
        r.startMoves = StartMoves(board);
        if (won) {
            r.solvable = true;
            r.length = 0;
            r.optimal = true;
        }
        return r;
    }
    if (packed.bits == 4) {
        Run<4>(packed, options, r);
    } else {
        Run<8>(packed, options, r);
    }
    return r;
}

int Solver::LowerBound(const Board& board) {
    if (board.IsWon()) return 0;
    const PackedStart packed = Pack(board);
    if (!packed.allowsAWin) return 0;
    if (packed.bits == 4) return PackedBoard<4>(packed.layout).Heuristic(packed.codes.data());
    return PackedBoard<8>(packed.layout).Heuristic(packed.codes.data());
}

void Solver::ReleaseMemory() {
    ReleaseShortestSearch();
    ReleaseIterativeSearch();
    ReleaseFastSearch();
}

}  // namespace Colvane::Search
