// A* over canonical states with a consistent heuristic; ties go to the newest state, which
// tends to be the deepest. Only states that could beat `upper` pours are kept. The open list
// is one bucket of state indices per f value; a state is stale in its bucket once its g has
// improved or it has been closed.
#include "solver/ShortestSearch.h"

#include <cstddef>
#include <vector>

namespace Colvane::Search {

namespace {

template <int B>
class Shortest {
  public:
    Shortest(PackedBoard<B>& board, const std::uint64_t* start, int upper,
             const SolveOptions& options)
        : board_(board),
          start_(start),
          upper_(upper),
          options_(options),
          table_(board.Words()),
          key_(static_cast<std::size_t>(board.Words())),
          codes_(static_cast<std::size_t>(board.Tubes())),
          child_(static_cast<std::size_t>(board.Tubes())) {}

    Phase Run() {
        const int h0 = board_.Heuristic(start_);
        out_.bound = h0;
        if (h0 >= upper_) {
            out_.exhausted = true;
            return out_;
        }
        board_.Pack(start_, key_.data());
        table_.Insert(key_.data());
        g_.push_back(0);
        hs_.push_back(static_cast<std::uint16_t>(h0));
        parent_.push_back(UINT32_MAX);
        closed_.push_back(0);
        Open(0, h0);
        for (int f = h0; f < upper_ && static_cast<std::size_t>(f) < open_.size() &&
                         goal_ == UINT32_MAX && !budget_;
             ++f) {
            out_.bound = f;
            Level(f);
        }
        out_.stored = table_.Size();
        if (goal_ != UINT32_MAX) {
            out_.found = true;
            out_.bound = g_[goal_];
            out_.moves = Replay(board_, start_, table_, parent_, goal_);
        } else if (!budget_) {
            out_.exhausted = true;
            out_.bound = upper_;
        }
        return out_;
    }

  private:
    void Open(std::uint32_t index, int f) {
        if (open_.size() <= static_cast<std::size_t>(f))
            open_.resize(static_cast<std::size_t>(f) + 1);
        open_[static_cast<std::size_t>(f)].push_back(index);
    }

    // Expands every state of bucket `f`, newest first, until a goal or the budget stops it.
    void Level(int f) {
        // Indexed each time: opening a state may grow `open_`.
        while (!open_[static_cast<std::size_t>(f)].empty() && goal_ == UINT32_MAX) {
            const std::uint32_t idx = open_[static_cast<std::size_t>(f)].back();
            open_[static_cast<std::size_t>(f)].pop_back();
            if (closed_[idx] || g_[idx] + hs_[idx] != f) continue;
            if (out_.nodes >= options_.maxNodes || table_.Size() >= options_.maxStates) {
                budget_ = true;
                return;
            }
            closed_[idx] = 1;
            ++out_.nodes;
            board_.Unpack(table_.Key(idx), codes_.data());
            if (board_.IsGoal(codes_.data())) {
                goal_ = idx;
                return;
            }
            Expand(idx, f);
        }
    }

    // Opens the children of state `idx` (unpacked in `codes_`) that could beat `upper_`.
    void Expand(std::uint32_t idx, int f) {
        cands_.clear();
        board_.Expand(codes_.data(), hs_[idx], true, cands_);
        out_.generated += cands_.size();
        const int cg = g_[idx] + 1;
        for (const Candidate& m : cands_) {
            const int cf = cg + m.h;
            if (cf >= upper_) continue;
            board_.Apply(codes_.data(), m, child_.data());
            board_.Sort(child_.data());  // the parent's codes are sorted: two are out of place
            board_.PackSorted(child_.data(), key_.data());
            const auto [ci, added] = table_.Insert(key_.data());
            if (added) {
                g_.push_back(static_cast<std::uint16_t>(cg));
                hs_.push_back(static_cast<std::uint16_t>(m.h));
                parent_.push_back(idx);
                closed_.push_back(0);
            } else if (closed_[ci] || g_[ci] <= cg) {
                continue;
            } else {
                g_[ci] = static_cast<std::uint16_t>(cg);
                parent_[ci] = idx;
            }
            // A goal met at the current level cannot be beaten.
            if (m.h == 0 && cf == f && board_.IsGoal(child_.data())) {
                goal_ = ci;
                return;
            }
            Open(ci, cf);
        }
    }

    PackedBoard<B>& board_;
    const std::uint64_t* start_;
    const int upper_;
    const SolveOptions& options_;
    Phase out_;
    StateTable table_;
    std::vector<std::uint16_t> g_;
    std::vector<std::uint16_t> hs_;
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint8_t> closed_;
    std::vector<std::vector<std::uint32_t>> open_;
    std::vector<std::uint64_t> key_;
    std::vector<std::uint64_t> codes_;
    std::vector<std::uint64_t> child_;
    std::vector<Candidate> cands_;
    std::uint32_t goal_ = UINT32_MAX;
    bool budget_ = false;
};

}  // namespace

template <int B>
Phase ShortestSearch(PackedBoard<B>& board, const std::uint64_t* start, int upper,
                     const SolveOptions& options) {
    return Shortest<B>(board, start, upper, options).Run();
}

template Phase ShortestSearch<4>(PackedBoard<4>&, const std::uint64_t*, int, const SolveOptions&);
template Phase ShortestSearch<8>(PackedBoard<8>&, const std::uint64_t*, int, const SolveOptions&);

}  // namespace Colvane::Search
