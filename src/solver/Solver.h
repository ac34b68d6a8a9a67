// The exact solver: finds a pour sequence that wins a board, either the first one a greedy
// search meets (fast) or a proven shortest one (A* over canonical states), and reports the
// effort it took so that the level tool can grade difficulty.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Board.h"

namespace Colvane::Search {

enum class SolveMode {
    Fast,      // first solution of a greedy depth-first search; not necessarily shortest
    Shortest,  // proven shortest within the budget, else the best found with a lower bound
};

struct SolveOptions {
    SolveMode mode = SolveMode::Shortest;
    /// States expanded per search phase before giving up (the fast phase and the A* phase
    /// each get this many).
    std::uint64_t maxNodes = 20'000'000;
    /// States held at once per phase; bounds memory. A stored state of a 15-tube board takes
    /// about 50 bytes; a frame of the depth-first path counts as 8 states.
    std::uint64_t maxStates = 8'000'000;
    /// Bytes the tables of a phase may hold; a board of hundreds of tubes reaches this long
    /// before its state budget.
    std::uint64_t maxBytes = std::uint64_t{512} << 20;
};

/// One pour as the player makes it: tap `from`, then tap `to`; `count` layers flow.
/// Indices are the board's tube order.
struct Move {
    int from = 0;
    int to = 0;
    int count = 0;
    bool operator==(const Move&) const = default;
};

struct SolveResult {
    /// A winning sequence is in `moves`.
    bool solvable = false;
    /// False when the budget ran out before either a solution or a proof that none exists.
    bool decided = true;
    std::vector<Move> moves;
    /// Number of pours in `moves`; -1 when there is no solution.
    int length = -1;
    /// `length` is proven to be the fewest pours that win.
    bool optimal = false;
    /// Proven lower bound on the fewest pours that win (equals `length` when optimal; 0 when
    /// no win exists).
    int bound = 0;
    /// States expanded, successor states generated and distinct states stored, summed over
    /// the phases that ran.
    std::uint64_t nodes = 0;
    std::uint64_t generated = 0;
    std::uint64_t stored = 0;
    /// States the fast phase expanded that led nowhere new (backtracking points).
    std::uint64_t deadEnds = 0;
    /// The most bytes a phase's tables held.
    std::uint64_t bytes = 0;
    /// Legal pours on the starting board (tap pairs), a measure of its branching.
    int startMoves = 0;
};

class Solver {
  public:
    /// Solves `board` under its capacity and the game's rules. Any board the level table can
    /// give is accepted, including colour counts that are not four and part-filled tubes.
    /// Throws std::invalid_argument for a board too large to encode: more than 255 tubes, or
    /// more distinct colours or layers per tube than fit 64 bits a tube.
    static SolveResult Solve(const Rules::Board& board, const SolveOptions& options = {});

    /// The admissible lower bound on the pours left that the shortest search uses.
    static int LowerBound(const Rules::Board& board);

    /// Frees the tables the searches keep between calls on this thread (they are sized to the
    /// largest recent board and reused, so that a small board costs no allocation).
    static void ReleaseMemory();
};

}  // namespace Colvane::Search
