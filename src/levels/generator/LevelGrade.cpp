// Grading a level: its shortest length, then a walk down its first shortest solution in tube
// order, asking of every pour on offer whether the level can still be won after it. Every
// answer is exact (or the level stays ungraded), so the grade does not depend on the search.
#include "levels/generator/LevelGrade.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "levels/generator/StateSpace.h"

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

// Exact answers about positions of one level, kept by position key: the fewest pours that win
// one, or whether it can be won at all. A shortest solution gives the distance of every
// position along it, a first solution the winnability of every position along it.
class Oracle {
  public:
    Oracle(const Rules::Board& start, const GradeSearch& search) : key_(start), search_(search) {}

    // The fewest pours that win `board`, -1 when none does, nothing when the budget ran out.
    std::optional<int> Distance(const Rules::Board& board) {
        if (const auto known = Known(board); known && *known != kWinnable) return *known;
        const Search::SolveResult r = Solve(board, Search::SolveMode::Shortest);
        if (!r.decided || (r.solvable && !r.optimal)) return std::nullopt;
        if (!r.solvable) return Lost(board);
        RememberExact(board, r.moves);
        return r.length;
    }

    std::optional<bool> Winnable(const Rules::Board& board) {
        if (const auto known = Known(board)) return *known != kLost;
        if (search_.winnable == Search::SolveMode::Shortest) {
            const auto d = Distance(board);
            if (!d) return std::nullopt;
            return *d >= 0;
        }
        const Search::SolveResult r = Solve(board, Search::SolveMode::Fast);
        if (!r.decided) return std::nullopt;
        if (!r.solvable) {
            Lost(board);
            return false;
        }
        Rules::Board position = board;
        known_.try_emplace(key_(position), kWinnable);
        for (const Search::Move& m : r.moves) {
            position.Pour(m.from, m.to);
            known_.try_emplace(key_(position), kWinnable);
        }
        return true;
    }

    // The suffix of a shortest solution is a shortest solution of where it starts.
    void RememberExact(Rules::Board position, const std::vector<Search::Move>& moves) {
        int left = static_cast<int>(moves.size());
        known_[key_(position)] = left;
        for (const Search::Move& m : moves) {
            position.Pour(m.from, m.to);
            known_[key_(position)] = --left;
        }
    }

    std::string Key(const Rules::Board& board) { return key_(board); }

  private:
    static constexpr int kLost = -1;
    static constexpr int kWinnable = -2;  // winnable, distance not known

    std::optional<int> Known(const Rules::Board& board) {
        const auto it = known_.find(key_(board));
        if (it == known_.end()) return std::nullopt;
        return it->second;
    }

    int Lost(const Rules::Board& board) {
        known_[key_(board)] = kLost;
        return kLost;
    }

    Search::SolveResult Solve(const Rules::Board& board, Search::SolveMode mode) const {
        Search::SolveOptions options;
        options.mode = mode;
        options.maxNodes = search_.maxNodes;
        options.maxStates = search_.maxNodes;  // bounds memory: grades run side by side
        return Search::Solver::Solve(board, options);
    }

    PositionKeys key_;
    GradeSearch search_;
    std::unordered_map<std::string, int> known_;
};

// One position on the way: what is on offer there and which pour the way takes.
struct Step {
    int offered = 0;
    int losing = 0;
    std::optional<Search::Move> chosen;
};

// Looks at every legal pour of `position`, `left` pours from the end: the first that keeps the
// shortest length becomes the way on, every other is asked whether the level survives it.
// Nothing when a question was not settled.
std::optional<Step> Walk(const Rules::Board& position, int left, Oracle& oracle,
                         std::unordered_set<std::string>& dead) {
    Step step;
    for (int from = 0; from < position.TubeCount(); ++from)
        for (int to = 0; to < position.TubeCount(); ++to) {
            const int count = position.PourCount(from, to);
            if (count == 0) continue;
            ++step.offered;
            Rules::Board next = position;
            next.Pour(from, to);
            bool lost = false;
            if (!step.chosen && Search::Solver::LowerBound(next) <= left - 1) {
                const auto d = oracle.Distance(next);
                if (!d) return std::nullopt;
                if (*d == left - 1) step.chosen = Search::Move{from, to, count};
                lost = *d < 0;
            } else if (!Reversible(position, from, to)) {
                const auto w = oracle.Winnable(next);
                if (!w) return std::nullopt;
                lost = !*w;
            }
            if (lost) {
                ++step.losing;
                dead.insert(oracle.Key(next));
            }
        }
    if (!step.chosen) throw std::logic_error("LevelGrade: a position lost its shortest way on");
    return step;
}

}  // namespace

Rules::Board LevelGrade::BoardOf(const LevelDataSave& level) {
    return Rules::Board::FromColorLists(level.ColorLists());
}

int LevelGrade::Difficulty(int length, int trapBits, int partialPours, uint64_t space) {
    if (length <= 0) return 0;
    return static_cast<int>(100 * static_cast<int64_t>(length) +
                            4 * static_cast<int64_t>(trapBits) +
                            50 * static_cast<int64_t>(partialPours) + Log2Hundredths(space));
}

bool LevelGrade::SameGrade(const LevelGrade& o) const {
    return solvable == o.solvable && graded == o.graded && optimal == o.optimal &&
           length == o.length && moves == o.moves && pours == o.pours &&
           losingPours == o.losingPours && deadEnds == o.deadEnds &&
           partialPours == o.partialPours && space == o.space && trapBits == o.trapBits &&
           difficulty == o.difficulty;
}

LevelGrade LevelGrade::Of(const LevelDataSave& level, const GradeSearch& search) {
    const Rules::Board board = BoardOf(level);
    Search::SolveOptions options;
    options.mode = Search::SolveMode::Shortest;
    options.maxNodes = search.maxNodes;
    options.maxStates = search.maxNodes;
    const Search::SolveResult best = Search::Solver::Solve(board, options);

    LevelGrade grade;
    grade.solvable = best.solvable;
    grade.decided = best.decided;
    grade.optimal = best.optimal;
    grade.length = best.length;
    grade.bound = best.bound;
    grade.nodes = best.nodes;
    // A level that cannot be won is fully known: it has no grade.
    grade.graded = best.decided && !best.solvable;
    if (!best.solvable || !best.optimal) {
        if (best.solvable) grade.moves = best.moves;
        return grade;
    }

    Oracle oracle(board, search);
    oracle.RememberExact(board, best.moves);
    std::unordered_set<std::string> dead;
    Rules::Board position = board;
    int64_t bits = 0;
    for (int left = best.length; left > 0; --left) {
        const auto step = Walk(position, left, oracle, dead);
        if (!step) return grade;
        grade.pours += step->offered;
        grade.losingPours += step->losing;
        // The way on is on offer and winnable, so offered > losing.
        bits += Log2Hundredths(static_cast<uint64_t>(step->offered)) -
                Log2Hundredths(static_cast<uint64_t>(step->offered - step->losing));
        const Search::Move m = *step->chosen;
        if (m.count < position.At(m.from).TopRun()) ++grade.partialPours;
        grade.moves.push_back(m);
        position.Pour(m.from, m.to);
    }
    grade.graded = true;
    grade.deadEnds = static_cast<int>(dead.size());
    grade.trapBits = static_cast<int>(bits);
    grade.space = StateSpace::Count(board, kSpaceCap);
    grade.difficulty = Difficulty(grade.length, grade.trapBits, grade.partialPours, grade.space);
    return grade;
}

}  // namespace Colvane::Levels
