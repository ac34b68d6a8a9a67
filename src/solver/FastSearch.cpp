// Greedy depth-first search: children in order of their heuristic, every state once.
// Pours that move only part of a run are put off until every state reachable without them has
// been tried: they are seldom needed, and the states they lead to are where a greedy search
// loses most of its time. Nothing is lost by the delay: each put-off pour is tried in the end,
// from the state where it was listed.
//
// Frames hold their tubes sorted, with the board index of each, so a child needs only its two
// changed tubes put back in place. The next child is picked when it is needed: most frames are
// left after their first.
#include "solver/FastSearch.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Colvane::Search {

namespace {

// A frame costs about as much memory as this many stored states.
constexpr std::size_t kFrameStates = 8;

// The order among a frame's children, packed into one int so that picking the next child is
// one comparison: the child's heuristic, then its tie class, then its place in the listing
// (which keeps equal children in listing order). The heuristic sits above both fields, so it
// is read back by shifting past the tie bits as well as the index bits.
struct ChildOrder {
    static constexpr int kIndexBits = 16;
    static constexpr int kTieBits = 3;  // the tie classes and the kPartial bit

    static constexpr int Key(int h, int tie, int index) {
        return ((h * (1 << kTieBits) + tie) << kIndexBits) | index;
    }
    static constexpr int Heuristic(int key) { return key >> (kTieBits + kIndexBits); }
};

// A frame lists at most one pour per ordered pair of tubes.
static_assert(kMaxTubes * (kMaxTubes - 1) < (1u << ChildOrder::kIndexBits));
static_assert(kPartial < (1 << ChildOrder::kTieBits));
// The heuristic never exceeds the layers on the board: at most kMaxTubes tubes of 16 layers
// (4 bits a layer in 64).
static_assert(kMaxTubes * 16 < (1u << (31 - ChildOrder::kTieBits - ChildOrder::kIndexBits)));
static_assert(ChildOrder::Heuristic(ChildOrder::Key(4079, 3, 65535)) == 4079);

template <int B>
class Fast {
  public:
    Fast(PackedBoard<B>& board, const std::uint64_t* start, const SolveOptions& options)
        : board_(board),
          start_(start),
          options_(options),
          n_(static_cast<std::size_t>(board.Tubes())),
          seen_(board.Words()),
          key_(static_cast<std::size_t>(board.Words())),
          codes_(n_ * 64),
          perms_(n_ * 64) {
        cands_.reserve(4096);
    }

    Phase Run() {
        std::copy(start_, start_ + n_, codes_.begin());
        for (std::size_t i = 0; i < n_; ++i) perms_[i] = static_cast<std::uint8_t>(i);
        board_.Sort(codes_.data(), perms_.data());
        board_.PackSorted(codes_.data(), key_.data());
        seen_.Insert(key_.data());
        parent_.push_back(UINT32_MAX);
        Push(0, Move{}, board_.Heuristic(start_));
        while (frames_.empty() ? Resume() : Descend()) {
        }
        out_.exhausted = !out_.found && !cut_ && frames_.empty() && deferred_.empty();
        out_.stored = seen_.Size();
        return out_;
    }

  private:
    struct Frame {
        std::size_t begin;
        std::size_t end;
        std::size_t next;
        std::uint32_t state;
        Move via;
        bool child;
    };
    struct Deferred {
        std::uint32_t state;
        Candidate move;
    };

    // Opens a frame for the state whose sorted codes sit in the next frame's place.
    void Push(std::uint32_t state, const Move& via, int h) {
        const std::size_t begin = cands_.size();
        board_.Expand(&codes_[frames_.size() * n_], h, true, cands_);
        std::size_t keep = begin;
        for (std::size_t i = begin; i < cands_.size(); ++i) {
            Candidate c = cands_[i];
            if (c.tie & kPartial) {
                deferred_.push_back({state, c});
                continue;
            }
            c.h = ChildOrder::Key(c.h, c.tie, static_cast<int>(i - begin));
            cands_[keep++] = c;
        }
        out_.generated += cands_.size() - begin;
        cands_.resize(keep);
        frames_.push_back({begin, keep, begin, state, via, false});
        ++out_.nodes;
    }

    void Finish(std::uint32_t goal, const Move& last) {
        out_.found = true;
        if (fromStart_) {
            for (std::size_t i = 1; i < frames_.size(); ++i) out_.moves.push_back(frames_[i].via);
            out_.moves.push_back(last);
            return;
        }
        out_.moves = Replay(board_, start_, seen_, parent_, goal);
    }

    bool OverBudget() {
        cut_ =
            out_.nodes >= options_.maxNodes ||
            seen_.Size() + frames_.size() * kFrameStates + deferred_.size() >= options_.maxStates;
        return cut_;
    }

    // Everything reachable without partial pours is done: resumes from the latest put-off one
    // that leads somewhere new. False when the search ends.
    bool Resume() {
        if (deferred_.empty()) return false;
        const Deferred d = deferred_.back();
        deferred_.pop_back();
        board_.Unpack(seen_.Key(d.state), codes_.data());
        std::uint64_t* child = &codes_[n_];
        board_.Apply(codes_.data(), d.move, child);
        board_.Sort(child);
        board_.PackSorted(child, key_.data());
        const auto [index, added] = seen_.Insert(key_.data());
        if (!added) return true;
        parent_.push_back(d.state);
        fromStart_ = false;
        if (board_.IsGoal(child)) {
            Finish(index, Move{});
            return false;
        }
        if (OverBudget()) return false;
        std::copy(child, child + n_, codes_.begin());
        Push(index, Move{}, d.move.h);
        return true;
    }

    // Takes the best untried child of the top frame, or leaves the frame when none is left.
    // False when the search ends.
    bool Descend() {
        Frame& f = frames_.back();
        if (f.next == f.end) {
            if (!f.child) ++out_.deadEnds;
            cands_.resize(f.begin);
            frames_.pop_back();
            return true;
        }
        std::size_t best = f.next;
        for (std::size_t i = f.next + 1; i < f.end; ++i) {
            if (cands_[i].h < cands_[best].h) best = i;
        }
        std::swap(cands_[best], cands_[f.next]);
        const Candidate m = cands_[f.next++];
        // The child is built in the next frame's place; a state already seen leaves it.
        const std::size_t at = (frames_.size() - 1) * n_;
        if (codes_.size() < at + 2 * n_) {
            codes_.resize(codes_.size() * 2);
            perms_.resize(perms_.size() * 2);
        }
        std::uint64_t* child = &codes_[at + n_];
        std::uint8_t* childPerm = &perms_[at + n_];
        board_.Apply(&codes_[at], m, child);
        std::copy(&perms_[at], &perms_[at] + n_, childPerm);
        const Move via{perms_[at + m.from], perms_[at + m.to], m.n};
        board_.Sort(child, childPerm);
        board_.PackSorted(child, key_.data());
        const auto [index, added] = seen_.Insert(key_.data());
        if (!added) return true;
        parent_.push_back(f.state);
        // `f` may dangle once `frames_` grows.
        frames_.back().child = true;
        if (board_.IsGoal(child)) {
            Finish(index, via);
            return false;
        }
        if (OverBudget()) return false;
        Push(index, via, ChildOrder::Heuristic(m.h));
        return true;
    }

    PackedBoard<B>& board_;
    const std::uint64_t* start_;
    const SolveOptions& options_;
    const std::size_t n_;
    Phase out_;
    StateTable seen_;
    std::vector<std::uint64_t> key_;
    std::vector<Frame> frames_;
    std::vector<Candidate> cands_;
    std::vector<Deferred> deferred_;
    std::vector<std::uint32_t> parent_;  // per state, the state it was first reached from
    // Frame d keeps its tubes at [d * n, d * n + n); the vectors grow in steps, so descending
    // does not clear memory each time.
    std::vector<std::uint64_t> codes_;
    std::vector<std::uint8_t> perms_;
    bool fromStart_ = true;  // the bottom frame is the start, so frames give the moves
    bool cut_ = false;
};

}  // namespace

template <int B>
Phase FastSearch(PackedBoard<B>& board, const std::uint64_t* start, const SolveOptions& options) {
    return Fast<B>(board, start, options).Run();
}

template Phase FastSearch<4>(PackedBoard<4>&, const std::uint64_t*, const SolveOptions&);
template Phase FastSearch<8>(PackedBoard<8>&, const std::uint64_t*, const SolveOptions&);

}  // namespace Colvane::Search
