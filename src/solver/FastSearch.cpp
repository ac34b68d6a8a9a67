// The solver's first-solution searches. The general one, over packed boards of any capacity, is
// the first phase of the shortest mode and the fast mode for boards the engine further down does
// not take; that engine answers the fast mode on the game's own boards.
//
// The general search is greedy depth-first: children in order of their heuristic, every state
// once. Pours that move only part of a run are put off until every state reachable without them
// has been tried: they are seldom needed, and the states they lead to are where a greedy search
// loses most of its time. Nothing is lost by the delay: each put-off pour is tried in the end,
// from the state where it was listed.
//
// Frames hold their tubes sorted, with the board index of each, so a child needs only its two
// changed tubes put back in place. The next child is picked when it is needed: most frames are
// left after their first.
#include "solver/FastSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/TubeCode.h"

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
        out_.bytes = Bytes();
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

    std::size_t Bytes() const {
        return seen_.Bytes() + BytesOf(frames_) + BytesOf(cands_) + BytesOf(deferred_) +
               BytesOf(parent_) + BytesOf(codes_) + BytesOf(perms_);
    }

    bool OverBudget() {
        cut_ =
            out_.nodes >= options_.maxNodes ||
            seen_.Size() + frames_.size() * kFrameStates + deferred_.size() >= options_.maxStates ||
            Bytes() >= options_.maxBytes;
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

// ---------------------------------------------------------------------------------------------
// The engine for the game's own boards: capacity four, at most 64 tubes and 255 colours.
//
// Depth first from the start, best sibling first, each state entered once. A state is the
// multiset of its tubes, known by a 64-bit hash: the sum of its tubes' hashes, so tube order
// does not count and a pour changes two terms. Each tube is one 32-bit code (a byte a layer,
// bottom layer lowest), and what listing the moves reads of it (layers, top colour, top run,
// per colour the tubes with room under it) is kept up to date pour by pour, so neither a move
// nor its undo copies the board.
//
// A move relocates the whole top run of one tube: onto one tube showing its colour, spread
// over several when no one of them has room for all of it, or into the first empty tube.
// Moves that pour only part of a run are needed only by a few boards; they are listed only
// when the search without them has found nothing, in a second search that lists everything.
// In the first search, a pour that completes a tube from a run that fits it exactly is made
// at once after each move, as part of it: it is the child the search would take first, and
// making it there saves a state.
// Complete tubes whose colour has nowhere else to be are out of play, and a tube of one colour
// never goes into an empty one (that is the same state).
//
// The first search runs as a few short passes before a last, unlimited one (see Passes): a
// greedy depth-first search that takes one wrong early move explores everything behind it
// before it tries the next, and on a few deals in a hundred that is thousands of states. A pass
// that gives up keeps only the states it proved dead (every move from them leads to a dead
// state), and the next one starts over in another order. Only the second search, which starts
// from an empty table, lists every pour and has no limit but the caller's, ever answers that a
// board cannot be won; so however the first search orders, limits or skips its moves, the
// answer stays exact.

namespace {

using namespace Tube;

constexpr int kMaxEngineTubes = kMaskTubes;
constexpr std::uint8_t kSpread = 0xFF;  // `to` of a move that spreads a run over several tubes

// Hashes of the states already entered, each marked live or dead (no win is reachable from it
// by the moves of the search that marked it): open addressing over a table that lives as long as
// its engine and is cleared slot by slot, so a small solve touches only what it used. A slot keeps
// 62 bits of the hash with the low bits set (so no slot of a state reads 0, the free mark), bit 1
// clear while it is live.
class SeenSet {
  public:
    enum State : int { kAbsent, kLive, kDead };

    void Clear() {
        for (std::uint32_t s : used_) slots_[s] = 0;
        used_.clear();
        if (slots_.size() > kKeepSlots) {
            slots_.assign(kInitialSlots, 0);
            slots_.shrink_to_fit();
            used_.shrink_to_fit();
        }
        if (slots_.empty()) slots_.assign(kInitialSlots, 0);
        mask_ = slots_.size() - 1;
    }
    // Adds `h` as live unless it is there; says what was there.
    State Insert(std::uint64_t h) {
        if (2 * (used_.size() + 1) > slots_.size()) Grow();
        const std::uint64_t key = h | 3;
        std::size_t s = Home(key);
        while (slots_[s] != 0) {
            if ((slots_[s] | 2) == key) return Of(slots_[s]);
            s = (s + 1) & mask_;
        }
        slots_[s] = key ^ 2;
        used_.push_back(static_cast<std::uint32_t>(s));
        return kAbsent;
    }
    State Find(std::uint64_t h) const {
        const std::uint64_t key = h | 3;
        for (std::size_t s = Home(key); slots_[s] != 0; s = (s + 1) & mask_)
            if ((slots_[s] | 2) == key) return Of(slots_[s]);
        return kAbsent;
    }
    void MarkDead(std::uint64_t h) {
        const std::uint64_t key = h | 3;
        for (std::size_t s = Home(key); slots_[s] != 0; s = (s + 1) & mask_) {
            if ((slots_[s] | 2) == key) {
                slots_[s] = key;
                return;
            }
        }
    }
    // Forgets the live states and keeps the dead ones.
    void KeepDead() {
        dead_.clear();
        for (std::uint32_t s : used_) {
            if (Of(slots_[s]) == kDead) dead_.push_back(slots_[s]);
            slots_[s] = 0;
        }
        used_.clear();
        for (std::uint64_t key : dead_) Put(key);
    }
    // Empties the table and puts back `keys`, slots as another table of this kind holds them.
    void Load(const std::uint64_t* keys, std::size_t count) {
        Clear();
        for (std::size_t i = 0; i < count; ++i) {
            if (2 * (used_.size() + 1) > slots_.size()) Grow();
            Put(keys[i]);
        }
    }
    std::size_t Size() const noexcept { return used_.size(); }
    std::size_t Bytes() const noexcept { return BytesOf(slots_) + BytesOf(used_) + BytesOf(dead_); }

  private:
    // Small at first: in a fresh process each page a solve first writes is a page fault, and
    // a table cleared whole at 4 KB cost small boards a fault more (they need a few dozen).
    static constexpr std::size_t kInitialSlots = 1u << 6;
    // A solve that needed more gives its memory back when the next one starts.
    static constexpr std::size_t kKeepSlots = 1u << 20;

    static State Of(std::uint64_t slot) { return (slot & 2) != 0 ? kDead : kLive; }
    std::size_t Home(std::uint64_t key) const { return static_cast<std::size_t>(key >> 2) & mask_; }

    void Put(std::uint64_t key) {
        std::size_t s = Home(key);
        while (slots_[s] != 0) s = (s + 1) & mask_;
        slots_[s] = key;
        used_.push_back(static_cast<std::uint32_t>(s));
    }

    void Grow() {
        std::vector<std::uint64_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        used_.clear();
        for (std::uint64_t key : old)
            if (key != 0) Put(key);
    }

    std::vector<std::uint64_t> slots_;
    std::vector<std::uint32_t> used_;
    std::vector<std::uint64_t> dead_;
    std::size_t mask_ = 0;
};

// The orders a pass of the whole-run search may list moves in: the plain one; the same with the
// colour a move uncovers ranked above its kind; the plain one shaken (see PassKey).
enum class Order { kPlain, kUncoversFirst, kShaken };

// The passes before the last, unlimited one, and the states each may enter before the search
// starts over; chosen on solver_bench's random deals, where a typical deal needs fewer states
// than the first pass and the longest ones (a first move into a dead corner of hundreds or
// thousands of states) end in one of the next.
struct PassPlan {
    Order order;
    std::uint64_t states;
};
constexpr std::array<PassPlan, 5> kPasses{{{Order::kPlain, 100},
                                           {Order::kShaken, 100},
                                           {Order::kShaken, 100},
                                           {Order::kShaken, 100},
                                           {Order::kUncoversFirst, 300}}};
// A shaken key rises by less than this: three kinds.
constexpr std::uint64_t kShake = 3u << 8;

// A move from one state, with its place among its siblings (lowest first).
struct Step {
    std::uint8_t from;
    std::uint8_t to;  // kSpread for the spread
    std::uint16_t key;
};

// Within a kind, a run is better moved when the colour it uncovers shows on another tube, a
// new tube better started with a colour that shows on top of many others, and a run better
// poured onto a low tube from a high one.
constexpr std::uint16_t Key(Kind kind, int uncovers, int gathers = 0, int heights = 0) {
    return static_cast<std::uint16_t>(kind << 8 | uncovers << 6 | gathers << 4 | heights);
}

// Where the engine for small boards (SmallFour) leaves a board its first pass did not settle:
// the effort so far and, when the pass gave up, the states it proved dead (as SeenSet's slots).
struct Handover {
    Phase out;
    bool abandoned = false;
    std::vector<std::uint64_t> dead;
};

class FourLayer : TubeState<FourLayer> {
    friend class TubeState<FourLayer>;

  public:
    // False when the board is not one this engine takes.
    bool Load(const Rules::Board& board);
    void Solve(const SolveOptions& options, SolveResult& out);
    // Goes on from SmallFour's first pass on the loaded board, whose start moves and bound
    // `out` already holds.
    void Resume(const SolveOptions& options, SolveResult& out, Handover& from);

  private:
    struct Frame {
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t next;
        std::uint32_t path;  // pours on the path when the frame was entered
        bool child;
        bool open;   // a child was left unsettled: abandoned, or seen and not known dead
        bool later;  // the moves into the empty tube are still to be listed
        std::uint64_t hash;
    };
    enum class End { Found, Exhausted, Cut };

    void Reset();
    int Bound() const;
    int StartMoves() const;
    std::size_t Bytes() const {
        return seen_.Bytes() + BytesOf(frames_) + BytesOf(steps_) + BytesOf(path_);
    }
    End Search(const SolveOptions& options, Phase& out, bool keepDead);
    void Enter(Phase& out);
    void List(bool onto, bool intoEmpty);
    void AddStep(const Step& s) { steps_[listed_++] = s; }
    std::uint16_t PassKey(Kind kind, int uncovers, int gathers, int heights, int from,
                          int to) const;
    End Passes(const SolveOptions& options, Phase& out, std::size_t first);
    void Conclude(const SolveOptions& options, SolveResult& r, Phase& out, End end);
    void FitBudget(const SolveOptions& options);
    std::uint64_t HashAfter(const Step& s) const;
    void Apply(const Step& s);
    void Complete(int color);
    void Set(int tube, std::uint32_t code);
    void UndoTo(std::size_t pours);

    Encoding board_;
    int n_ = 0;
    std::vector<int> need_;  // per colour, the complete tubes it ends in
    int finalRuns_ = 0;      // complete tubes at the end
    bool fours_ = true;      // every colour comes in fours, so a win may exist
    bool partials_ = false;  // whether moves that pour part of a run are listed
    Order order_ = Order::kPlain;
    std::uint64_t salt_ = 0;              // which shake
    std::uint64_t passEnd_ = UINT64_MAX;  // the node count at which a pass gives up
    bool abandoned_ = false;              // the pass gave up on some state

    // The current state, beyond what TubeState keeps.
    std::uint64_t roomy_ = 0;  // tubes neither empty nor full
    int unsettled_ = 0;        // tubes neither empty nor complete

    SeenSet seen_;
    std::vector<Frame> frames_;
    std::vector<Step> steps_;  // the frames' moves, [0, listed_) in use
    std::uint32_t listed_ = 0;
};

bool FourLayer::Load(const Rules::Board& board) {
    if (!board_.Read(board, kMaxEngineTubes)) return false;
    n_ = board.TubeCount();
    need_ = board_.Need();
    finalRuns_ = board_.FinalRuns();
    fours_ = board_.Fours();
    return true;
}

// Puts the start on the board, with everything kept alongside it.
void FourLayer::Reset() {
    Clear(n_, need_.size() - 1);
    unsettled_ = 0;
    roomy_ = 0;
    const std::vector<std::uint32_t>& start = board_.Codes();
    for (int t = 0; t < n_; ++t) Set(t, start[static_cast<std::size_t>(t)]);
    path_.clear();
}

// The lower bound on pours left: runs above one per complete tube of the end, plus a pour into
// an empty tube for each complete tube a colour lacks a bottom for.
int FourLayer::Bound() const {
    int runs = 0;
    for (int t = 0; t < n_; ++t) {
        const auto i = static_cast<std::size_t>(t);
        if (count_[i] > 0) runs += RunsOf(code_[i], count_[i]);
    }
    int missing = 0;
    for (std::size_t c = 1; c < need_.size(); ++c) missing += std::max(0, need_[c] - bottoms_[c]);
    return runs - finalRuns_ + missing;
}

int FourLayer::StartMoves() const {
    int moves = 0;
    for (int i = 0; i < n_; ++i) {
        if (count_[static_cast<std::size_t>(i)] == 0) continue;
        const std::uint64_t into = open_[top_[static_cast<std::size_t>(i)]] | open_[0];
        moves += std::popcount(into & ~Bit(i));
    }
    return moves;
}

void FourLayer::Set(int tube, std::uint32_t code) {
    const std::uint32_t was = code_[static_cast<std::size_t>(tube)];
    Place(tube, code, need_);
    const int count = count_[static_cast<std::size_t>(tube)];
    const bool roomy = count > 0 && count < kLayers;
    roomy_ = roomy ? roomy_ | Bit(tube) : roomy_ & ~Bit(tube);
    unsettled_ += (Settled(was) ? 1 : 0) - (Settled(code) ? 1 : 0);
}

void FourLayer::UndoTo(std::size_t pours) {
    while (path_.size() > pours) UndoLast();
}

// The hash of the state a single pour leads to, without making it.
std::uint64_t FourLayer::HashAfter(const Step& s) const {
    const int n = std::min<int>(run_[s.from], kLayers - count_[s.to]);
    const std::uint32_t a = Removed(code_[s.from], count_[s.from], n);
    const std::uint32_t b = Added(code_[s.to], count_[s.to], top_[s.from], n);
    return hash_ - tubeHash_[s.from] - tubeHash_[s.to] + TubeHash(a) + TubeHash(b);
}

void FourLayer::Apply(const Step& s) {
    const int run = run_[s.from];
    if (s.to != kSpread) {
        PourLayers(s.from, s.to, std::min(run, kLayers - count_[s.to]));
        return;
    }
    // Tubes of the colour alone first, so that the run buries as little as it can.
    const std::uint64_t targets = open_[top_[s.from]] & ~open_[0] & ~Bit(s.from);
    int left = run;
    for (int pass = 0; pass < 2 && left > 0; ++pass) {
        for (std::uint64_t m = targets; m != 0 && left > 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const auto b = static_cast<std::size_t>(j);
            if ((run_[b] == count_[b]) != (pass == 0)) continue;
            const int n = std::min(left, kLayers - count_[b]);
            PourLayers(s.from, j, n);
            left -= n;
        }
    }
}

// Completes a tube of `color` alone from a run that is exactly its room, and so on for the
// colour that pour uncovers.
void FourLayer::Complete(int color) {
    while (color != 0) {
        const std::uint64_t showing = topMask_[static_cast<std::size_t>(color)] & active_;
        if ((showing & (showing - 1)) == 0) return;
        int alone = -1;
        for (std::uint64_t m = showing; m != 0; m &= m - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(m));
            if (run_[i] == count_[i] &&
                (alone < 0 || count_[i] > count_[static_cast<std::size_t>(alone)]))
                alone = static_cast<int>(i);
        }
        if (alone < 0) return;
        const int want = kLayers - count_[static_cast<std::size_t>(alone)];
        int from = -1;
        for (std::uint64_t m = showing & ~Bit(alone); m != 0 && from < 0; m &= m - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(m));
            if (run_[i] == want) from = static_cast<int>(i);
        }
        if (from < 0) return;
        const int next = below_[static_cast<std::size_t>(from)];
        PourLayers(from, alone, want);
        color = next;
    }
}

// The key of a move in the order of the pass: the plain order; the same with the colour a move
// uncovers ranked above its kind (a move that completes a tube aside); or either of them shaken,
// each key raised by up to three kinds by a hash of the pass, the move and the depth, so that
// the order stays greedy in the large but takes other turns between close moves.
std::uint16_t FourLayer::PassKey(Kind kind, int uncovers, int gathers, int heights, int from,
                                 int to) const {
    if (order_ == Order::kPlain) return Key(kind, uncovers, gathers, heights);
    std::uint16_t key = Key(kind, uncovers, gathers, heights);
    if (order_ == Order::kUncoversFirst && kind != kFills)
        key = static_cast<std::uint16_t>(uncovers << 11 | kind << 7 | gathers << 4 | heights);
    if (order_ == Order::kUncoversFirst) return key;
    std::uint64_t h = salt_ * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(from * 256 + to) * 0xD6E8FEB86659FD93ull;
    h ^= static_cast<std::uint64_t>(path_.size()) * 0x632BE59BD9B4E019ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return kind == kFills ? key : static_cast<std::uint16_t>(key + h % kShake);
}

void FourLayer::List(bool onto, bool intoEmpty) {
    const std::uint64_t empties = open_[0];
    const int firstEmpty = empties != 0 && intoEmpty ? std::countr_zero(empties) : -1;
    // With no empty tube, only a tube whose colour shows on a tube with room can pour.
    std::uint64_t movable = active_;
    if (firstEmpty < 0) {
        movable = 0;
        for (std::uint64_t m = roomy_; m != 0; m &= m - 1)
            movable |= topMask_[top_[static_cast<std::size_t>(std::countr_zero(m))]];
        movable &= active_;
    }
    for (std::uint64_t sources = movable; sources != 0; sources &= sources - 1) {
        const int i = std::countr_zero(sources);
        const auto a = static_cast<std::size_t>(i);
        const auto c = static_cast<std::size_t>(top_[a]);
        const std::uint64_t targets = onto ? open_[c] & ~empties & ~Bit(i) : 0;
        const int count = count_[a];
        const int run = run_[a];
        const bool pure = run == count;
        // Most tubes have nowhere to pour once the empty tubes are taken.
        if (targets == 0 && (firstEmpty < 0 || pure)) continue;
        const auto from = static_cast<std::uint8_t>(i);
        const int uncovers = !pure && topMask_[below_[a]] == 0 ? 1 : 0;
        int room = 0;
        bool whole = false;
        bool fills = false;
        for (std::uint64_t m = targets; m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const auto b = static_cast<std::size_t>(j);
            const int space = kLayers - count_[b];
            const int moved = std::min(run, space);
            const bool part = moved < run;
            const bool alone = run_[b] == count_[b];
            const bool completes = alone && count_[b] + moved == kLayers;
            room += space;
            whole = whole || !part;
            fills = fills || completes;
            if (part && !partials_) continue;
            const Kind kind = part        ? kPart
                              : completes ? kFills
                              : alone     ? (pure ? kPureOnPure : kOnPure)
                                          : (pure ? kPureOnMixed : kOnMixed);
            AddStep({from, static_cast<std::uint8_t>(j),
                     PassKey(kind, uncovers, 0, count_[b] * kLayers + kLayers - count, i, j)});
        }
        if (!whole && (targets & (targets - 1)) != 0 && room >= run)
            AddStep(
                {from, kSpread, PassKey(fills ? kFills : kSpreads, uncovers, 0, 0, i, kSpread)});
        if (firstEmpty >= 0 && !pure) {
            const int others = topLayers_[c] - run;
            AddStep({from, static_cast<std::uint8_t>(firstEmpty),
                     PassKey(bottoms_[c] < need_[c] ? kStarts : kIntoEmpty, uncovers,
                             3 - std::min(3, others), 0, i, firstEmpty)});
        }
    }
}

void FourLayer::Enter(Phase& out) {
    const auto begin = listed_;
    // A state lists at most a move per ordered pair of tubes and two more per tube.
    const std::size_t most = static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_ + 1);
    if (steps_.size() < listed_ + most) steps_.resize(2 * (listed_ + most));
    // In the plain order every move into the empty tube comes after every other: they are
    // listed when the others are done, and most frames are left before.
    const bool later = !partials_ && order_ == Order::kPlain && open_[0] != 0;
    List(true, !later);
    const auto end = listed_;
    frames_.push_back(
        {begin, end, begin, static_cast<std::uint32_t>(path_.size()), false, false, later, hash_});
    ++out.nodes;
    out.generated += end - begin;
}

FourLayer::End FourLayer::Search(const SolveOptions& options, Phase& out, bool keepDead) {
    if (!path_.empty()) Reset();
    if (keepDead) {
        seen_.KeepDead();
    } else {
        seen_.Clear();
    }
    const std::size_t kept = seen_.Size();
    frames_.clear();
    listed_ = 0;
    abandoned_ = false;
    seen_.Insert(hash_);
    Enter(out);
    End end = End::Exhausted;
    while (!frames_.empty()) {
        if (out.nodes >= passEnd_) {
            abandoned_ = true;
            break;
        }
        Frame& f = frames_.back();
        if (f.next == f.end && f.later) {
            f.later = false;
            List(false, true);
            out.generated += listed_ - f.end;
            f.end = listed_;
        }
        if (f.next == f.end) {
            if (!f.child) ++out.deadEnds;
            // Every child is known dead: so is this state.
            const bool dead = !f.open;
            if (dead) seen_.MarkDead(f.hash);
            listed_ = f.begin;
            frames_.pop_back();
            if (!frames_.empty()) {
                UndoTo(frames_.back().path);
                if (!dead) frames_.back().open = true;
            }
            continue;
        }
        std::uint32_t best = f.next;
        for (std::uint32_t i = f.next + 1; i < f.end; ++i)
            if (steps_[i].key < steps_[best].key) best = i;
        // Whole steps in and out: a step stored in halves and read back whole stalls.
        const Step s = steps_[best];
        steps_[best] = steps_[f.next];
        steps_[f.next++] = s;
        // Most repeats are caught before the pour is made.
        if (s.to != kSpread) {
            const SeenSet::State was = seen_.Find(HashAfter(s));
            if (was != SeenSet::kAbsent) {
                if (was == SeenSet::kLive) f.open = true;
                continue;
            }
        }
        const int moved = top_[s.from];
        const int uncovered = below_[s.from];
        Apply(s);
        if (!partials_) {
            Complete(moved);
            Complete(uncovered);
        }
        const SeenSet::State was = seen_.Insert(hash_);
        if (was != SeenSet::kAbsent) {
            if (was == SeenSet::kLive) f.open = true;
            UndoTo(f.path);
            continue;
        }
        f.child = true;
        if (unsettled_ == 0) {
            end = End::Found;
            break;
        }
        if (out.nodes >= options.maxNodes || seen_.Size() + frames_.size() >= options.maxStates ||
            Bytes() >= options.maxBytes) {
            end = End::Cut;
            break;
        }
        Enter(out);
    }
    out.stored += seen_.Size() - kept;
    out.bytes = std::max<std::uint64_t>(out.bytes, Bytes());
    return end;
}

// The whole-run search: the passes of kPasses, then, when they all gave up, one without a limit
// in the plain order. Every pass keeps the states the passes before it proved dead, so the last
// one is the complete whole-run search less what is already known to lead nowhere.
FourLayer::End FourLayer::Passes(const SolveOptions& options, Phase& out, std::size_t first) {
    End end = End::Exhausted;
    std::size_t pass = first;
    for (; pass < kPasses.size(); ++pass) {
        order_ = kPasses[pass].order;
        salt_ = pass;
        passEnd_ = out.nodes + kPasses[pass].states;
        end = Search(options, out, pass > 0);
        if (end != End::Exhausted || !abandoned_) break;
    }
    order_ = Order::kPlain;
    passEnd_ = UINT64_MAX;
    if (end == End::Exhausted && abandoned_) end = Search(options, out, pass > 0);
    return end;
}

// Tables kept from a larger solve do not count against a smaller budget.
void FourLayer::FitBudget(const SolveOptions& options) {
    if (Bytes() >= options.maxBytes / 2) {
        seen_ = SeenSet();
        frames_ = {};
        steps_ = {};
    }
}

void FourLayer::Solve(const SolveOptions& options, SolveResult& r) {
    FitBudget(options);
    Reset();
    r.startMoves = StartMoves();
    if (!fours_) return;
    if (unsettled_ == 0) {
        r.solvable = true;
        r.length = 0;
        r.optimal = true;
        return;
    }
    r.bound = Bound();
    Phase out;
    partials_ = false;
    Conclude(options, r, out, Passes(options, out, 0));
}

void FourLayer::Resume(const SolveOptions& options, SolveResult& r, Handover& from) {
    FitBudget(options);
    Reset();
    Phase out = std::move(from.out);
    partials_ = false;
    End end = End::Exhausted;
    if (from.abandoned) {
        seen_.Load(from.dead.data(), from.dead.size());
        end = Passes(options, out, 1);
    }
    Conclude(options, r, out, end);
}

// The search with every pour when the whole-run one found nothing, then the answer.
void FourLayer::Conclude(const SolveOptions& options, SolveResult& r, Phase& out, End end) {
    const int h0 = r.bound;
    if (end == End::Exhausted) {
        partials_ = true;
        end = Search(options, out, false);
    }
    r.stored = out.stored;
    r.nodes = out.nodes;
    r.generated = out.generated;
    r.deadEnds = out.deadEnds;
    r.bytes = out.bytes;
    if (end == End::Found) {
        r.solvable = true;
        r.moves = path_;
        r.length = static_cast<int>(path_.size());
        r.optimal = r.length == h0;
        if (r.optimal) r.bound = r.length;
    } else if (end == End::Cut) {
        r.decided = false;
    } else {
        r.bound = 0;
    }
}

// One per thread, so that its tables are grown once and reused by every later solve.
FourLayer& Engine() {
    thread_local FourLayer engine;
    return engine;
}

// ---------------------------------------------------------------------------------------------
// Boards of up to 16 tubes (every level of the table, the deals up to 13 colours and two empty
// tubes) are mostly won within the first pass: a fresh process then pays more for first touch
// (a page fault costs microseconds here, a table's growth a few allocations) than for the
// search. SmallFour runs that pass alone, on a board and tables of fixed size inside itself: one
// per thread, constant-initialised in the thread's static block, which the C library writes
// when the thread starts, so such a solve allocates nothing but its answer and touches a few
// kilobytes it already owns. It enters the same states in the same order as FourLayer's first
// pass and answers with the same effort; a board that pass does not settle goes on in FourLayer
// from where it stopped (Handover), and one that outgrows the fixed tables starts again there.

class SmallFour {
  public:
    enum class Outcome {
        kAnswered,  // `r` holds the answer
        kRefused,   // not a board of this engine
        kHanded,    // `h` says where FourLayer goes on
        kOutgrown,  // the tables ran out: FourLayer starts again
    };
    static constexpr int kTubes = 16;
    static_assert(kTubes < 32);

    // Whether the budget is one FourLayer's first pass cannot reach through its bytes on such a
    // board, so that both stop at the same states.
    static bool Takes(const SolveOptions& options) { return options.maxBytes >= (1u << 20); }

    Outcome Solve(const Rules::Board& board, const SolveOptions& options, SolveResult& r,
                  Handover& h);

  private:
    using Mask = std::uint32_t;             // wider than kTubes
    static constexpr int kColors = kTubes;  // colours of four layers in tubes of four
    static constexpr std::size_t kSlots = 256;
    static constexpr std::size_t kSteps = 512;
    static constexpr std::size_t kPath = 255;
    static constexpr std::uint64_t kPassStates = kPasses[0].states;
    static_assert(kPasses[0].order == Order::kPlain);
    // A pass enters at most kPassStates states and keeps them and one more in the table, which
    // then stays under half full, as SeenSet keeps its own.
    static_assert(2 * (kPassStates + 2) <= kSlots);

    struct Frame {
        std::uint64_t hash;
        std::uint16_t begin;
        std::uint16_t end;
        std::uint16_t next;
        std::uint16_t path;
        bool child;
        bool open;
        bool later;
    };
    struct Pour {
        std::uint8_t from;
        std::uint8_t to;
        std::uint8_t count;
    };
    enum class End { Found, Exhausted, Abandoned, Cut, Outgrown };

    static Mask Bit(int i) { return Mask{1} << i; }
    static std::size_t At(int i) { return static_cast<std::size_t>(i); }

    bool Read(const Rules::Board& board);
    void Reset();
    void Set(int tube, std::uint32_t code);
    void PourLayers(int from, int to, int n);
    void UndoTo(std::size_t pours);
    int Bound() const;
    int StartMoves() const;
    std::uint64_t HashAfter(const Step& s) const;
    void Apply(const Step& s);
    void Complete(int color);
    void List(bool onto, bool intoEmpty);
    void AddStep(const Step& s) {
        if (listed_ < kSteps) {
            steps_[listed_++] = s;
        } else {
            outgrown_ = true;
        }
    }
    void Enter(Phase& out);
    End Search(const SolveOptions& options, Phase& out);

    // The seen states, slots as SeenSet keeps them (62 bits of the hash, bit 1 set when dead).
    SeenSet::State Of(std::uint64_t slot) const {
        return (slot & 2) != 0 ? SeenSet::kDead : SeenSet::kLive;
    }
    std::size_t Home(std::uint64_t key) const { return (key >> 2) & (kSlots - 1); }
    SeenSet::State Insert(std::uint64_t h);
    SeenSet::State Find(std::uint64_t h) const;
    void MarkDead(std::uint64_t h);

    // The board as read: per tube its start, per colour id (1..) the board's colour and the
    // complete tubes it ends in.
    int n_ = 0;
    int colors_ = 0;
    int finalRuns_ = 0;
    bool fours_ = true;
    std::array<std::uint32_t, kTubes> start_{};
    std::array<int, kColors + 1> external_{};
    std::array<int, kColors + 1> need_{};

    // The current state, as TubeState and FourLayer keep it, on masks of this width.
    std::array<std::uint32_t, kTubes> code_{};
    std::array<std::uint8_t, kTubes> count_{};
    std::array<std::uint8_t, kTubes> top_{};
    std::array<std::uint8_t, kTubes> run_{};
    std::array<std::uint8_t, kTubes> below_{};
    std::array<std::uint64_t, kTubes> tubeHash_{};
    std::array<Mask, kColors + 1> open_{};
    std::array<Mask, kColors + 1> topMask_{};
    std::array<int, kColors + 1> bottoms_{};
    std::array<int, kColors + 1> topLayers_{};
    Mask active_ = 0;
    Mask roomy_ = 0;
    int unsettled_ = 0;
    std::uint64_t hash_ = 0;
    std::array<Pour, kPath> path_{};
    std::size_t pours_ = 0;

    std::array<std::uint64_t, kSlots> slots_{};
    std::array<std::uint8_t, kSlots> used_{};
    std::size_t seen_ = 0;
    std::array<Frame, kPassStates> frames_{};
    std::size_t depth_ = 0;
    std::array<Step, kSteps> steps_{};
    std::uint32_t listed_ = 0;
    bool outgrown_ = false;
    // The fixed tables' size, counted as FourLayer counts its own.
    static constexpr std::uint64_t kBytes =
        sizeof(std::array<std::uint64_t, kSlots>) + sizeof(std::array<Frame, kPassStates>) +
        sizeof(std::array<Step, kSteps>) + sizeof(std::array<Pour, kPath>);
};

bool SmallFour::Read(const Rules::Board& board) {
    if (board.Capacity() != kLayers || board.TubeCount() > kTubes) return false;
    n_ = board.TubeCount();
    colors_ = 0;
    std::array<int, kColors + 1> layers{};
    for (int t = 0; t < n_; ++t) {
        const std::vector<int>& tube = board.Tubes()[At(t)].Layers();
        if (tube.size() > static_cast<std::size_t>(kLayers)) return false;
        std::uint32_t code = 0;
        for (std::size_t k = 0; k < tube.size(); ++k) {
            // Ids in order of first sight, as Encoding gives them.
            int id = 1;
            while (id <= colors_ && external_[At(id)] != tube[k]) ++id;
            if (id > colors_) {
                if (colors_ == kColors) return false;
                external_[At(id)] = tube[k];
                layers[At(id)] = 0;
                colors_ = id;
            }
            ++layers[At(id)];
            code |= static_cast<std::uint32_t>(id) << (8 * k);
        }
        start_[At(t)] = code;
    }
    fours_ = true;
    finalRuns_ = 0;
    need_[0] = 0;
    for (int c = 1; c <= colors_; ++c) {
        fours_ = fours_ && layers[At(c)] % kLayers == 0;
        need_[At(c)] = layers[At(c)] / kLayers;
        finalRuns_ += need_[At(c)];
    }
    return true;
}

void SmallFour::Reset() {
    for (int c = 0; c <= colors_; ++c) {
        open_[At(c)] = 0;
        topMask_[At(c)] = 0;
        bottoms_[At(c)] = 0;
        topLayers_[At(c)] = 0;
    }
    const std::uint64_t empty = TubeHash(0);
    hash_ = 0;
    for (int t = 0; t < n_; ++t) {
        code_[At(t)] = 0;
        count_[At(t)] = 0;
        top_[At(t)] = 0;
        run_[At(t)] = 0;
        below_[At(t)] = 0;
        tubeHash_[At(t)] = empty;
        hash_ += empty;
    }
    active_ = 0;
    open_[0] = topMask_[0] = Bit(n_) - 1;
    unsettled_ = 0;
    roomy_ = 0;
    for (int t = 0; t < n_; ++t) Set(t, start_[At(t)]);
    pours_ = 0;
}

// TubeState::Place and FourLayer::Set in one.
void SmallFour::Set(int tube, std::uint32_t code) {
    const auto t = At(tube);
    const std::uint32_t was = code_[t];
    const std::size_t wasTop = top_[t];
    open_[wasTop] &= ~Bit(tube);
    topMask_[wasTop] &= ~Bit(tube);
    topLayers_[wasTop] -= run_[t];
    if (was == 0 && code != 0) ++bottoms_[code & 0xFFu];
    if (code == 0 && was != 0) --bottoms_[was & 0xFFu];
    const int count = CountOf(code);
    const int top = TopOf(code, count);
    const int run = RunOf(code, count, top);
    code_[t] = code;
    count_[t] = static_cast<std::uint8_t>(count);
    top_[t] = static_cast<std::uint8_t>(top);
    run_[t] = static_cast<std::uint8_t>(run);
    below_[t] =
        static_cast<std::uint8_t>(run < count ? (code >> (8 * (count - run - 1))) & 0xFFu : 0);
    const bool inPlay = count > 0 && !(run == kLayers && need_[At(top)] == 1);
    active_ = inPlay ? active_ | Bit(tube) : active_ & ~Bit(tube);
    if (count < kLayers) open_[At(top)] |= Bit(tube);
    topMask_[At(top)] |= Bit(tube);
    topLayers_[At(top)] += run;
    const std::uint64_t h = TubeHash(code);
    hash_ += h - tubeHash_[t];
    tubeHash_[t] = h;
    const bool roomy = count > 0 && count < kLayers;
    roomy_ = roomy ? roomy_ | Bit(tube) : roomy_ & ~Bit(tube);
    unsettled_ += (Settled(was) ? 1 : 0) - (Settled(code) ? 1 : 0);
}

void SmallFour::PourLayers(int from, int to, int n) {
    if (pours_ == kPath) {
        outgrown_ = true;
        return;
    }
    const int color = top_[At(from)];
    Set(from, Removed(code_[At(from)], count_[At(from)], n));
    Set(to, Added(code_[At(to)], count_[At(to)], color, n));
    path_[pours_++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                       static_cast<std::uint8_t>(n)};
}

void SmallFour::UndoTo(std::size_t pours) {
    while (pours_ > pours) {
        const Pour m = path_[--pours_];
        const int color = top_[m.to];
        Set(m.to, Removed(code_[m.to], count_[m.to], m.count));
        Set(m.from, Added(code_[m.from], count_[m.from], color, m.count));
    }
}

int SmallFour::Bound() const {
    int runs = 0;
    for (int t = 0; t < n_; ++t)
        if (count_[At(t)] > 0) runs += RunsOf(code_[At(t)], count_[At(t)]);
    int missing = 0;
    for (int c = 1; c <= colors_; ++c) missing += std::max(0, need_[At(c)] - bottoms_[At(c)]);
    return runs - finalRuns_ + missing;
}

int SmallFour::StartMoves() const {
    int moves = 0;
    for (int i = 0; i < n_; ++i) {
        if (count_[At(i)] == 0) continue;
        // Bit by bit: without a popcount instruction in the target, std::popcount is a call.
        for (Mask m = (open_[top_[At(i)]] | open_[0]) & ~Bit(i); m != 0; m &= m - 1) ++moves;
    }
    return moves;
}

std::uint64_t SmallFour::HashAfter(const Step& s) const {
    const int n = std::min<int>(run_[s.from], kLayers - count_[s.to]);
    const std::uint32_t a = Removed(code_[s.from], count_[s.from], n);
    const std::uint32_t b = Added(code_[s.to], count_[s.to], top_[s.from], n);
    return hash_ - tubeHash_[s.from] - tubeHash_[s.to] + TubeHash(a) + TubeHash(b);
}

void SmallFour::Apply(const Step& s) {
    const int run = run_[s.from];
    if (s.to != kSpread) {
        PourLayers(s.from, s.to, std::min(run, kLayers - count_[s.to]));
        return;
    }
    const Mask targets = open_[top_[s.from]] & ~open_[0] & ~Bit(s.from);
    int left = run;
    for (int pass = 0; pass < 2 && left > 0; ++pass) {
        for (Mask m = targets; m != 0 && left > 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            if ((run_[At(j)] == count_[At(j)]) != (pass == 0)) continue;
            const int n = std::min(left, kLayers - count_[At(j)]);
            PourLayers(s.from, j, n);
            left -= n;
        }
    }
}

void SmallFour::Complete(int color) {
    while (color != 0) {
        const Mask showing = topMask_[At(color)] & active_;
        if ((showing & (showing - 1)) == 0) return;
        int alone = -1;
        for (Mask m = showing; m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            if (run_[At(i)] == count_[At(i)] && (alone < 0 || count_[At(i)] > count_[At(alone)]))
                alone = i;
        }
        if (alone < 0) return;
        const int want = kLayers - count_[At(alone)];
        int from = -1;
        for (Mask m = showing & ~Bit(alone); m != 0 && from < 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            if (run_[At(i)] == want) from = i;
        }
        if (from < 0) return;
        const int next = below_[At(from)];
        PourLayers(from, alone, want);
        // A full path pours nothing: the board would not change, and two colours lying on
        // each other would send this round for ever.
        if (outgrown_) return;
        color = next;
    }
}

// FourLayer::List in the plain order, without the moves that pour part of a run.
void SmallFour::List(bool onto, bool intoEmpty) {
    const Mask empties = open_[0];
    const int firstEmpty = empties != 0 && intoEmpty ? std::countr_zero(empties) : -1;
    Mask movable = active_;
    if (firstEmpty < 0) {
        movable = 0;
        for (Mask m = roomy_; m != 0; m &= m - 1)
            movable |= topMask_[top_[At(std::countr_zero(m))]];
        movable &= active_;
    }
    for (Mask sources = movable; sources != 0; sources &= sources - 1) {
        const int i = std::countr_zero(sources);
        const auto a = At(i);
        const std::size_t c = top_[a];
        const Mask targets = onto ? open_[c] & ~empties & ~Bit(i) : 0;
        const int count = count_[a];
        const int run = run_[a];
        const bool pure = run == count;
        if (targets == 0 && (firstEmpty < 0 || pure)) continue;
        const auto from = static_cast<std::uint8_t>(i);
        const int uncovers = !pure && topMask_[below_[a]] == 0 ? 1 : 0;
        int room = 0;
        bool whole = false;
        bool fills = false;
        for (Mask m = targets; m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const auto b = At(j);
            const int space = kLayers - count_[b];
            const int moved = std::min(run, space);
            const bool part = moved < run;
            const bool alone = run_[b] == count_[b];
            const bool completes = alone && count_[b] + moved == kLayers;
            room += space;
            whole = whole || !part;
            fills = fills || completes;
            if (part) continue;
            const Kind kind = completes ? kFills
                              : alone   ? (pure ? kPureOnPure : kOnPure)
                                        : (pure ? kPureOnMixed : kOnMixed);
            AddStep({from, static_cast<std::uint8_t>(j),
                     Key(kind, uncovers, 0, count_[b] * kLayers + kLayers - count)});
        }
        if (!whole && (targets & (targets - 1)) != 0 && room >= run)
            AddStep({from, kSpread, Key(fills ? kFills : kSpreads, uncovers)});
        if (firstEmpty >= 0 && !pure) {
            const int others = topLayers_[c] - run;
            AddStep({from, static_cast<std::uint8_t>(firstEmpty),
                     Key(bottoms_[c] < need_[c] ? kStarts : kIntoEmpty, uncovers,
                         3 - std::min(3, others))});
        }
    }
}

void SmallFour::Enter(Phase& out) {
    const auto begin = listed_;
    const bool later = open_[0] != 0;
    List(true, !later);
    frames_[depth_++] = {hash_,
                         static_cast<std::uint16_t>(begin),
                         static_cast<std::uint16_t>(listed_),
                         static_cast<std::uint16_t>(begin),
                         static_cast<std::uint16_t>(pours_),
                         false,
                         false,
                         later};
    ++out.nodes;
    out.generated += listed_ - begin;
}

SeenSet::State SmallFour::Insert(std::uint64_t h) {
    const std::uint64_t key = h | 3;
    std::size_t s = Home(key);
    while (slots_[s] != 0) {
        if ((slots_[s] | 2) == key) return Of(slots_[s]);
        s = (s + 1) & (kSlots - 1);
    }
    slots_[s] = key ^ 2;
    used_[seen_++] = static_cast<std::uint8_t>(s);
    return SeenSet::kAbsent;
}

SeenSet::State SmallFour::Find(std::uint64_t h) const {
    const std::uint64_t key = h | 3;
    for (std::size_t s = Home(key); slots_[s] != 0; s = (s + 1) & (kSlots - 1))
        if ((slots_[s] | 2) == key) return Of(slots_[s]);
    return SeenSet::kAbsent;
}

void SmallFour::MarkDead(std::uint64_t h) {
    const std::uint64_t key = h | 3;
    for (std::size_t s = Home(key); slots_[s] != 0; s = (s + 1) & (kSlots - 1)) {
        if ((slots_[s] | 2) == key) {
            slots_[s] = key;
            return;
        }
    }
}

// FourLayer::Search for its first pass: the plain order, whole runs, kPassStates states.
SmallFour::End SmallFour::Search(const SolveOptions& options, Phase& out) {
    depth_ = 0;
    listed_ = 0;
    outgrown_ = false;
    Insert(hash_);
    Enter(out);
    End end = End::Exhausted;
    while (depth_ != 0) {
        if (out.nodes >= kPassStates) {
            end = End::Abandoned;
            break;
        }
        if (outgrown_) return End::Outgrown;
        Frame& f = frames_[depth_ - 1];
        if (f.next == f.end && f.later) {
            f.later = false;
            List(false, true);
            out.generated += listed_ - f.end;
            f.end = static_cast<std::uint16_t>(listed_);
            if (outgrown_) return End::Outgrown;
        }
        if (f.next == f.end) {
            if (!f.child) ++out.deadEnds;
            const bool dead = !f.open;
            if (dead) MarkDead(f.hash);
            listed_ = f.begin;
            --depth_;
            if (depth_ != 0) {
                UndoTo(frames_[depth_ - 1].path);
                if (!dead) frames_[depth_ - 1].open = true;
            }
            continue;
        }
        std::uint32_t best = f.next;
        for (std::uint32_t i = f.next + 1u; i < f.end; ++i)
            if (steps_[i].key < steps_[best].key) best = i;
        const Step s = steps_[best];
        steps_[best] = steps_[f.next];
        steps_[f.next++] = s;
        if (s.to != kSpread) {
            const SeenSet::State was = Find(HashAfter(s));
            if (was != SeenSet::kAbsent) {
                if (was == SeenSet::kLive) f.open = true;
                continue;
            }
        }
        const int moved = top_[s.from];
        const int uncovered = below_[s.from];
        Apply(s);
        Complete(moved);
        Complete(uncovered);
        if (outgrown_) return End::Outgrown;
        const SeenSet::State was = Insert(hash_);
        if (was != SeenSet::kAbsent) {
            if (was == SeenSet::kLive) f.open = true;
            UndoTo(f.path);
            continue;
        }
        f.child = true;
        if (unsettled_ == 0) {
            end = End::Found;
            break;
        }
        if (out.nodes >= options.maxNodes || seen_ + depth_ >= options.maxStates) {
            end = End::Cut;
            break;
        }
        Enter(out);
    }
    out.stored += seen_;
    out.bytes = std::max<std::uint64_t>(out.bytes, kBytes);
    return end;
}

SmallFour::Outcome SmallFour::Solve(const Rules::Board& board, const SolveOptions& options,
                                    SolveResult& r, Handover& h) {
    if (!Read(board)) return Outcome::kRefused;
    // The slots the last solve used are cleared, and only those.
    for (std::size_t i = 0; i < seen_; ++i) slots_[used_[i]] = 0;
    seen_ = 0;
    Reset();
    r.startMoves = StartMoves();
    if (!fours_) return Outcome::kAnswered;
    if (unsettled_ == 0) {
        r.solvable = true;
        r.length = 0;
        r.optimal = true;
        return Outcome::kAnswered;
    }
    const int h0 = Bound();
    r.bound = h0;
    Phase out;
    const End end = Search(options, out);
    if (end == End::Outgrown) return Outcome::kOutgrown;
    if (end == End::Exhausted || end == End::Abandoned) {
        // FourLayer's next pass keeps the dead states of this one.
        h.out = out;
        h.abandoned = end == End::Abandoned;
        h.dead.clear();
        if (h.abandoned)
            for (std::size_t i = 0; i < seen_; ++i)
                if (Of(slots_[used_[i]]) == SeenSet::kDead) h.dead.push_back(slots_[used_[i]]);
        return Outcome::kHanded;
    }
    r.stored = out.stored;
    r.nodes = out.nodes;
    r.generated = out.generated;
    r.deadEnds = out.deadEnds;
    r.bytes = out.bytes;
    if (end == End::Found) {
        r.solvable = true;
        r.moves.reserve(pours_);
        for (std::size_t i = 0; i < pours_; ++i)
            r.moves.push_back({path_[i].from, path_[i].to, path_[i].count});
        r.length = static_cast<int>(pours_);
        r.optimal = r.length == h0;
        if (r.optimal) r.bound = r.length;
    } else {
        r.decided = false;
    }
    return Outcome::kAnswered;
}

// Constant-initialised and trivially destroyed: no guard, nothing registered at first use.
SmallFour& Small() {
    thread_local SmallFour engine;
    return engine;
}

// The whole engine, from the start or from SmallFour's first pass; a function of its own, so that
// a board SmallFour settles runs through none of its code.
[[gnu::noinline]] bool SolveWhole(const Rules::Board& board, const SolveOptions& options,
                                  SolveResult& out, Handover* from) {
    FourLayer& engine = Engine();
    if (!engine.Load(board)) return false;
    if (from != nullptr) {
        engine.Resume(options, out, *from);
    } else {
        engine.Solve(options, out);
    }
    return true;
}

}  // namespace

bool SolveFast(const Rules::Board& board, const SolveOptions& options, SolveResult& out) {
    if (SmallFour::Takes(options)) {
        Handover handover;
        switch (Small().Solve(board, options, out, handover)) {
            case SmallFour::Outcome::kAnswered:
                return true;
            case SmallFour::Outcome::kHanded:
                return SolveWhole(board, options, out, &handover);
            case SmallFour::Outcome::kOutgrown:
                out = SolveResult{};
                break;
            case SmallFour::Outcome::kRefused:
                break;
        }
    }
    return SolveWhole(board, options, out, nullptr);
}

void ReleaseFastSearch() {
    Engine() = FourLayer();
}

}  // namespace Colvane::Search
