// Grading a level from the solver's search and from probes of the pours along its solution.
#include "levels/generator/LevelGrade.h"

#include <algorithm>
#include <bit>

namespace Colvane::Levels {

namespace {

// log2(n) in hundredths, the fraction by linear interpolation between powers of two; integer
// arithmetic keeps the grade identical on every platform.
int64_t Log2Hundredths(uint64_t n) {
    if (n <= 1) return 0;
    const int k = std::bit_width(n) - 1;
    const uint64_t base = uint64_t{1} << k;
    return 100 * static_cast<int64_t>(k) + static_cast<int64_t>(((n - base) * 100) / base);
}

// A pour that can be poured straight back cannot lose. Going back needs the source to show the
// poured colour again (or be empty) and to take exactly what left it: true when the pour went
// into an empty tube or out of a full one.
bool Reversible(const Rules::Board& board, int from, int to) {
    const Rules::Tube& source = board.At(from);
    if (!board.At(to).IsEmpty() && source.Count() < board.Capacity()) return false;
    const int moved = board.PourCount(from, to);
    const Rules::Tube left = source.Popped(moved);
    return left.IsEmpty() || left.TopColor() == source.TopColor();
}

}  // namespace

Rules::Board LevelGrade::BoardOf(const LevelDataSave& level) {
    std::vector<std::vector<int>> lists;
    lists.reserve(level.colorConfigs.size());
    for (const auto& tube : level.colorConfigs)
        lists.emplace_back(tube.colorids.begin(), tube.colorids.end());
    return Rules::Board::FromColorLists(lists);
}

int LevelGrade::Difficulty(int length, int trapBits, uint64_t nodes) {
    if (length <= 0) return 0;
    const int64_t effort =
        Log2Hundredths(std::max<uint64_t>(1, nodes / static_cast<uint64_t>(length)));
    return static_cast<int>(100 * static_cast<int64_t>(length) +
                            4 * static_cast<int64_t>(trapBits) + 2 * effort);
}

LevelGrade LevelGrade::Of(const LevelDataSave& level, uint64_t maxNodes) {
    const Rules::Board board = BoardOf(level);
    Search::SolveOptions options;
    options.mode = Search::SolveMode::Shortest;
    options.maxNodes = maxNodes;
    const Search::SolveResult best = Search::Solver::Solve(board, options);

    LevelGrade grade;
    grade.solvable = best.solvable;
    grade.decided = best.decided;
    grade.optimal = best.optimal;
    grade.length = best.length;
    grade.bound = best.bound;
    grade.moves = best.moves;
    grade.nodes = best.nodes;
    grade.deadEnds = best.deadEnds;
    if (!grade.solvable) return grade;

    Search::SolveOptions probe;
    probe.mode = Search::SolveMode::Fast;
    probe.maxNodes = kProbeBudget;
    Rules::Board position = board;
    int64_t bits = 0;
    for (const Search::Move& step : best.moves) {
        int offered = 0;
        int losing = 0;
        for (int from = 0; from < position.TubeCount(); ++from)
            for (int to = 0; to < position.TubeCount(); ++to) {
                if (!position.CanPour(from, to)) continue;
                ++offered;
                if ((from == step.from && to == step.to) || Reversible(position, from, to))
                    continue;
                Rules::Board next = position;
                next.Pour(from, to);
                if (!Search::Solver::Solve(next, probe).solvable) ++losing;
            }
        grade.pours += offered;
        grade.losingPours += losing;
        // The solution's own pour is on offer, so offered > losing.
        bits += Log2Hundredths(static_cast<uint64_t>(offered)) -
                Log2Hundredths(static_cast<uint64_t>(offered - losing));
        position.Pour(step.from, step.to);
    }
    grade.trapBits = static_cast<int>(bits);
    grade.difficulty = Difficulty(grade.length, grade.trapBits, grade.nodes);
    return grade;
}

}  // namespace Colvane::Levels
