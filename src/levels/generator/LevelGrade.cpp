// Grading a level from the solver's search and from probes of the pours along its solution.
#include "levels/generator/LevelGrade.h"

#include <algorithm>
#include <bit>
#include <string>
#include <unordered_set>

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

// A position's key up to the order of its tubes: the probes of neighbouring positions on the
// solution often meet the same positions in another tube order. Each tube packs into one word
// (its layers as dense colour numbers, base 131: exact for the four layers and at most 52
// colours a table row can hold), the words are sorted and their bytes are the key.
class PositionKeys {
  public:
    explicit PositionKeys(const Rules::Board& start) {
        for (const auto& tube : start.Tubes())
            for (int c : tube.Layers())
                if (std::find(colours_.begin(), colours_.end(), c) == colours_.end())
                    colours_.push_back(c);
    }

    std::string operator()(const Rules::Board& board) {
        words_.clear();
        for (const auto& tube : board.Tubes()) {
            uint64_t word = static_cast<uint64_t>(tube.Count());
            for (int c : tube.Layers()) {
                const auto at = std::find(colours_.begin(), colours_.end(), c) - colours_.begin();
                word = word * 131 + static_cast<uint64_t>(at) + 1;
            }
            words_.push_back(word);
        }
        std::sort(words_.begin(), words_.end());
        return std::string(reinterpret_cast<const char*>(words_.data()),
                           words_.size() * sizeof(uint64_t));
    }

  private:
    std::vector<int> colours_;
    std::vector<uint64_t> words_;
};

}  // namespace

Rules::Board LevelGrade::BoardOf(const LevelDataSave& level) {
    return Rules::Board::FromColorLists(level.ColorLists());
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
    options.maxStates = maxNodes;  // bounds memory: grades run side by side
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
    // Positions known to be winnable: those on the solution and on every probe's own solution.
    // Probes of neighbouring positions keep meeting them, which saves most of the searching.
    std::unordered_set<std::string> winnable;
    PositionKeys PositionKey(board);
    auto remember = [&](Rules::Board position, const std::vector<Search::Move>& moves) {
        winnable.insert(PositionKey(position));
        for (const Search::Move& m : moves) {
            position.Pour(m.from, m.to);
            winnable.insert(PositionKey(position));
        }
    };
    remember(board, best.moves);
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
                if (winnable.count(PositionKey(next))) continue;
                const Search::SolveResult r = Search::Solver::Solve(next, probe);
                if (r.solvable)
                    remember(next, r.moves);
                else
                    ++losing;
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
