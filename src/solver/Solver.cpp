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

// The shortest mode on a board the four-layer engine takes: its first solution is shorter and
// comes sooner than the general search's, so the proof starts from a tighter bound.
template <int B>
void RunAfter(const SolveResult& first, const PackedStart& packed, const SolveOptions& options,
              SolveResult& r) {
    r = first;
    if (!r.decided || !r.solvable || r.optimal) {
        if (r.decided) return;
        // The engine's budget ran out: the general search takes over with its own.
        r = SolveResult{};
        Run<B>(packed, options, r);
        return;
    }
    PackedBoard<B> board(packed.layout);
    Shorten(board, packed.codes.data(), options, r);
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
    SolveResult first;
    SolveOptions fast = options;
    fast.mode = SolveMode::Fast;
    const bool engine = SolveFast(board, fast, first);
    if (engine && first.decided && (!first.solvable || first.optimal)) return first;
    if (engine && first.decided && ProveFour(board, options, first)) return first;
    if (packed.bits == 4) {
        engine ? RunAfter<4>(first, packed, options, r) : Run<4>(packed, options, r);
    } else {
        engine ? RunAfter<8>(first, packed, options, r) : Run<8>(packed, options, r);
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
