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
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// ---------------------------------------------------------------------------------------------
// The engine for the game's own boards: capacity four, at most 64 tubes and 255 colours.

namespace {

// Each tube is one 32-bit code, a byte a layer, bottom layer in the low byte; 0 is empty.
constexpr int kLayers = Rules::kFullTube;
constexpr int kMaskTubes = 64;
constexpr std::uint32_t kOnes = 0x01010101u;
constexpr std::uint8_t kSplit = 0xFF;  // `to` of a move that spreads a run over several tubes

inline int CountOf(std::uint32_t code) {
    return (std::bit_width(code) + 7) >> 3;
}

inline int TopOf(std::uint32_t code, int count) {
    return count == 0 ? 0 : static_cast<int>(code >> (8 * (count - 1)));
}

inline int RunOf(std::uint32_t code, int count, int top) {
    if (count == 0) return 0;
    // Layers equal to the top become zero; shifted to the top of the word, the leading zero
    // bytes are the run.
    const std::uint32_t y = (code ^ (kOnes * static_cast<std::uint32_t>(top))) << (32 - 8 * count);
    return y == 0 ? count : std::countl_zero(y) >> 3;
}

inline std::uint32_t Removed(std::uint32_t code, int count, int n) {
    return code & ((1u << (8 * (count - n))) - 1u);
}

inline std::uint32_t Added(std::uint32_t code, int count, int color, int n) {
    return code | ((kOnes >> (8 * (kLayers - n))) * static_cast<std::uint32_t>(color))
                      << (8 * count);
}

inline bool Settled(std::uint32_t code) {
    return code == 0 || (code & 0xFFu) * kOnes == code;
}

// A state's hash is the sum of its tubes' hashes, so tube order does not count and a pour
// changes two terms. Two different states share a hash with odds of about one in 2^64 per
// pair, far below anything a search of millions of states meets.
inline std::uint64_t TubeHash(std::uint32_t code) {
    std::uint64_t h = (code + 0x632BE59BD9B4E019ull) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

// Hashes of the states already entered: open addressing over a table that lives as long as
// its engine and is cleared slot by slot, so a small solve touches only what it used.
class SeenSet {
  public:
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
    // True when `h` was not there yet.
    bool Insert(std::uint64_t h) {
        if (h == 0) h = 1;  // 0 marks a free slot
        if (2 * (used_.size() + 1) > slots_.size()) Grow();
        std::size_t s = static_cast<std::size_t>(h) & mask_;
        while (slots_[s] != 0) {
            if (slots_[s] == h) return false;
            s = (s + 1) & mask_;
        }
        slots_[s] = h;
        used_.push_back(static_cast<std::uint32_t>(s));
        return true;
    }
    std::size_t Size() const noexcept { return used_.size(); }

  private:
    static constexpr std::size_t kInitialSlots = 1u << 12;
    // A solve that needed more gives its memory back when the next one starts.
    static constexpr std::size_t kKeepSlots = 1u << 20;

    void Grow() {
        std::vector<std::uint64_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        used_.clear();
        for (std::uint64_t h : old) {
            if (h == 0) continue;
            std::size_t s = static_cast<std::size_t>(h) & mask_;
            while (slots_[s] != 0) s = (s + 1) & mask_;
            slots_[s] = h;
            used_.push_back(static_cast<std::uint32_t>(s));
        }
    }

    std::vector<std::uint64_t> slots_;
    std::vector<std::uint32_t> used_;
    std::size_t mask_ = 0;
};

// A move from one state: a single pour, or a run spread over the same-coloured tubes.
struct Step {
    std::uint8_t from;
    std::uint8_t to;    // kSplit for the spread
    std::uint32_t key;  // order among siblings, lowest first
};

// Sibling order: pours that move part of a run last, then by the change in the bound, then by
// what the target becomes (complete, one colour, mixed, a new tube).
constexpr std::uint32_t Key(int dh, int tie, bool partial) {
    return static_cast<std::uint32_t>((partial ? 1 << 8 : 0) | (dh + 4) << 3 | tie);
}

inline std::uint64_t Bit(int i) {
    return 1ull << i;
}

class FourLayer {
  public:
    // False when the board is not one this engine takes.
    bool Load(const Rules::Board& board);
    void Solve(const SolveOptions& options, SolveResult& out);

  private:
    struct Frame {
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t next;
        std::uint32_t path;  // pours on the path when the frame was entered
        bool child;
    };
    enum class End { Found, Exhausted, Cut, Limit };

    void Reset();
    int Heuristic() const;
    int StartMoves() const;
    End Search(const SolveOptions& options, std::uint64_t limit, Phase& out);
    std::uint32_t Noise(int from, int to) const;
    void Enter(Phase& out);
    void List();
    void Apply(const Step& s);
    void Set(int tube, std::uint32_t code);
    void Pour(int from, int to, int n);
    void UndoTo(std::size_t pours);

    int n_ = 0;
    std::vector<std::uint32_t> start_;
    std::vector<int> external_;  // our colour id -> the board's (index 0 unused)
    std::vector<int> need_;      // per colour, the complete tubes it ends in
    bool fours_ = true;          // every colour comes in fours, so a win may exist
    bool partials_ = false;      // whether pours that move part of a run are listed
    bool lean_ = false;
    std::uint64_t variant_ = 0;
    // The current state, and what listing reads of it, kept up to date pour by pour.
    std::array<std::uint32_t, kMaskTubes> code_{};
    std::array<std::uint8_t, kMaskTubes> count_{};
    std::array<std::uint8_t, kMaskTubes> top_{};
    std::array<std::uint8_t, kMaskTubes> run_{};
    std::array<std::uint64_t, kMaskTubes> tubeHash_{};
    std::vector<std::uint64_t> open_;  // per top colour, the tubes with room; 0: empty tubes
    std::vector<int> bottoms_;         // per colour, the tubes it is the bottom layer of
    std::vector<int> tops_;            // per colour, the tubes it is the top layer of
    std::uint64_t hash_ = 0;
    int unsettled_ = 0;  // tubes neither empty nor complete
    SeenSet seen_;
    std::vector<Frame> frames_;
    std::vector<Step> steps_;
    std::vector<Move> path_;
};

bool FourLayer::Load(const Rules::Board& board) {
    if (board.Capacity() != kLayers || board.TubeCount() > kMaskTubes) return false;
    n_ = board.TubeCount();
    start_.assign(static_cast<std::size_t>(n_), 0);
    external_.assign(1, Rules::kNoColor);
    need_.assign(1, 0);
    for (int t = 0; t < n_; ++t) {
        const auto& layers = board.Tubes()[static_cast<std::size_t>(t)].Layers();
        if (layers.size() > static_cast<std::size_t>(kLayers)) return false;
        std::uint32_t code = 0;
        for (std::size_t k = 0; k < layers.size(); ++k) {
            const auto at = std::find(external_.begin() + 1, external_.end(), layers[k]);
            const auto id = static_cast<std::size_t>(at - external_.begin());
            if (at == external_.end()) {
                if (id > 255) return false;
                external_.push_back(layers[k]);
                need_.push_back(0);
            }
            ++need_[id];
            code |= static_cast<std::uint32_t>(id) << (8 * k);
        }
        start_[static_cast<std::size_t>(t)] = code;
    }
    fours_ = true;
    for (int& c : need_) {
        fours_ = fours_ && c % kLayers == 0;
        c /= kLayers;
    }
    return true;
}

// Puts the start on the board, with everything kept alongside it.
void FourLayer::Reset() {
    open_.assign(need_.size(), 0);
    bottoms_.assign(need_.size(), 0);
    tops_.assign(need_.size(), 0);
    hash_ = 0;
    unsettled_ = 0;
    for (int t = 0; t < n_; ++t) {
        code_[static_cast<std::size_t>(t)] = 0;
        count_[static_cast<std::size_t>(t)] = 0;
        top_[static_cast<std::size_t>(t)] = 0;
        run_[static_cast<std::size_t>(t)] = 0;
        tubeHash_[static_cast<std::size_t>(t)] = TubeHash(0);
        open_[0] |= Bit(t);
        hash_ += TubeHash(0);
        Set(t, start_[static_cast<std::size_t>(t)]);
    }
    path_.clear();
}

// The same bound as the packed board's: runs above one per complete tube of the end, plus a
// pour into an empty tube for each complete tube a colour lacks a bottom for.
int FourLayer::Heuristic() const {
    int runs = 0;
    for (int t = 0; t < n_; ++t) {
        const std::uint32_t code = code_[static_cast<std::size_t>(t)];
        const int count = count_[static_cast<std::size_t>(t)];
        runs += count > 0 ? 1 : 0;
        for (int k = 1; k < count; ++k)
            runs += ((code >> (8 * k)) & 0xFFu) != ((code >> (8 * (k - 1))) & 0xFFu) ? 1 : 0;
    }
    int finalRuns = 0;
    int missing = 0;
    for (std::size_t c = 1; c < need_.size(); ++c) {
        finalRuns += need_[c];
        missing += std::max(0, need_[c] - bottoms_[c]);
    }
    return runs - finalRuns + missing;
}

int FourLayer::StartMoves() const {
    int moves = 0;
    for (int i = 0; i < n_; ++i) {
        if (count_[static_cast<std::size_t>(i)] == 0) continue;
        const std::uint64_t into = open_[top_[static_cast<std::size_t>(i)]] | open_[0];
        for (std::uint64_t m = into & ~Bit(i); m != 0; m &= m - 1) ++moves;
    }
    return moves;
}

void FourLayer::Set(int tube, std::uint32_t code) {
    const auto t = static_cast<std::size_t>(tube);
    const std::uint32_t was = code_[t];
    if (count_[t] < kLayers) open_[top_[t]] &= ~Bit(tube);
    if (was != 0) {
        --bottoms_[was & 0xFFu];
        --tops_[top_[t]];
    }
    const int count = CountOf(code);
    const int top = TopOf(code, count);
    code_[t] = code;
    count_[t] = static_cast<std::uint8_t>(count);
    top_[t] = static_cast<std::uint8_t>(top);
    run_[t] = static_cast<std::uint8_t>(RunOf(code, count, top));
    if (count < kLayers) open_[static_cast<std::size_t>(top)] |= Bit(tube);
    if (code != 0) {
        ++bottoms_[code & 0xFFu];
        ++tops_[static_cast<std::size_t>(top)];
    }
    const std::uint64_t h = TubeHash(code);
    hash_ += h - tubeHash_[t];
    tubeHash_[t] = h;
    unsettled_ += (Settled(was) ? 1 : 0) - (Settled(code) ? 1 : 0);
}

void FourLayer::Pour(int from, int to, int n) {
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    const int color = top_[f];
    Set(from, Removed(code_[f], count_[f], n));
    Set(to, Added(code_[t], count_[t], color, n));
    path_.push_back({from, to, n});
}

void FourLayer::UndoTo(std::size_t pours) {
    while (path_.size() > pours) {
        const Move m = path_.back();
        path_.pop_back();
        const auto f = static_cast<std::size_t>(m.from);
        const auto t = static_cast<std::size_t>(m.to);
        const int color = top_[t];
        Set(m.to, Removed(code_[t], count_[t], m.count));
        Set(m.from, Added(code_[f], count_[f], color, m.count));
    }
}

void FourLayer::Apply(const Step& s) {
    const int run = run_[s.from];
    if (s.to != kSplit) {
        Pour(s.from, s.to, std::min(run, kLayers - count_[s.to]));
        return;
    }
    // Tubes holding only the colour first, so that the run buries as little as it can.
    const std::uint64_t targets = open_[top_[s.from]] & ~open_[0] & ~Bit(s.from);
    int left = run;
    for (int pass = 0; pass < 2 && left > 0; ++pass) {
        for (std::uint64_t m = targets; m != 0 && left > 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const auto b = static_cast<std::size_t>(j);
            if ((run_[b] == count_[b]) != (pass == 0)) continue;
            const int n = std::min(left, kLayers - count_[b]);
            Pour(s.from, j, n);
            left -= n;
        }
    }
}

static int* Ranks() {
    static int r[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    static bool init = [] {
        if (const char* e = std::getenv("S12_RANK"))
            for (int k = 0; k < 9 && e[k]; ++k) r[k] = e[k] - '0';
        return true;
    }();
    (void)init;
    return r;
}
static int Sub() {
    static int v = std::getenv("S12_SUB") ? std::atoi(std::getenv("S12_SUB")) : 0;
    return v;
}

void FourLayer::List() {
    const int* rank = Ranks();
    const int sub = Sub();
    const std::uint64_t empties = open_[0];
    const int firstEmpty = empties != 0 ? std::countr_zero(empties) : -1;
    std::array<int, 256> onTop;
    if (sub & 2) {
        for (std::size_t c = 0; c < need_.size(); ++c) onTop[c] = 0;
        for (int i = 0; i < n_; ++i) onTop[top_[static_cast<std::size_t>(i)]] += run_[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < n_; ++i) {
        const auto a = static_cast<std::size_t>(i);
        const int count = count_[a];
        if (count == 0) continue;
        const int run = run_[a];
        const auto c = static_cast<std::size_t>(top_[a]);
        const bool pure = run == count;
        if (pure && count == kLayers && need_[c] == 1) continue;  // complete, and alone
        const auto from = static_cast<std::uint8_t>(i);
        int exposed = 0;
        if (!pure && (sub & 1)) {
            const auto d = static_cast<std::size_t>((code_[a] >> (8 * (count - run - 1))) & 0xFFu);
            exposed = tops_[d] > 0 ? 0 : 1;
        }
        int room = 0;
        bool whole = false;
        bool completes = false;
        const std::uint64_t targets = open_[c] & ~empties & ~Bit(i);
        if (lean_) {
            for (std::uint64_t m = targets; m != 0; m &= m - 1) {
                const auto b = static_cast<std::size_t>(std::countr_zero(m));
                room += kLayers - count_[b];
                completes = completes || (run_[b] == count_[b] && count_[b] + run >= kLayers);
            }
            if (targets != 0 && room >= run) {
                steps_.push_back({from, kSplit, static_cast<std::uint32_t>(rank[completes ? 0 : pure ? 1 : 2] << 12 | exposed << 8)});
            } else if (firstEmpty >= 0 && !pure) {
                const int kind = bottoms_[c] < need_[c] ? 6 : 7;
                steps_.push_back({from, static_cast<std::uint8_t>(firstEmpty),
                              static_cast<std::uint32_t>(rank[kind] << 12 | exposed << 10)});
            }
            continue;
        }
        for (std::uint64_t m = targets; m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const auto b = static_cast<std::size_t>(j);
            const int space = kLayers - count_[b];
            const int moved = std::min(run, space);
            const bool partial = moved < run;
            const bool pureB = run_[b] == count_[b];
            const bool fills = pureB && count_[b] + moved == kLayers;
            room += space;
            whole = whole || !partial;
            completes = completes || fills;
            if (partial && !partials_) continue;
            const int kind = partial ? 8 : fills ? 0 : pureB ? (pure ? 1 : 2) : (pure ? 3 : 4);
            steps_.push_back({from, static_cast<std::uint8_t>(j),
                              static_cast<std::uint32_t>(rank[kind] << 12 | exposed << 8) | Noise(i, j)});
        }
        if (!whole && (targets & (targets - 1)) != 0 && room >= run)
            steps_.push_back({from, kSplit, static_cast<std::uint32_t>(rank[completes ? 0 : 5] << 12 | exposed << 8) | Noise(i, kSplit)});
        if (firstEmpty >= 0 && !pure) {
            const int kind = bottoms_[c] < need_[c] ? 6 : 7;
            const int more = (sub & 2) ? 3 - std::min(3, onTop[c] - run) : 0;
            steps_.push_back({from, static_cast<std::uint8_t>(firstEmpty),
                              static_cast<std::uint32_t>(rank[kind] << 12 | exposed << 10 | more << 8) | Noise(i, firstEmpty)});
        }
    }
}

void FourLayer::Enter(Phase& out) {
    const auto begin = static_cast<std::uint32_t>(steps_.size());
    List();
    const auto end = static_cast<std::uint32_t>(steps_.size());
    frames_.push_back({begin, end, begin, static_cast<std::uint32_t>(path_.size()), false});
    ++out.nodes;
    out.generated += end - begin;
}

// Depth first from the start, best sibling first, every state once.
std::uint32_t FourLayer::Noise(int from, int to) const {
    if (variant_ == 0) return 0;
    std::uint64_t h = (hash_ ^ (variant_ * 0x9E3779B97F4A7C15ull)) + static_cast<std::uint64_t>(from * 256 + to);
    h *= 0xD6E8FEB86659FD93ull;
    static const int amp = std::getenv("S12_AMP") ? std::atoi(std::getenv("S12_AMP")) : 0;
    return static_cast<std::uint32_t>(h >> 56) + (static_cast<std::uint32_t>((h >> 20) % static_cast<std::uint64_t>(amp + 1)) << 12);
}

FourLayer::End FourLayer::Search(const SolveOptions& options, std::uint64_t limit, Phase& out) {
    const std::uint64_t first = out.nodes;
    if (!path_.empty()) Reset();
    seen_.Clear();
    frames_.clear();
    steps_.clear();
    seen_.Insert(hash_);
    Enter(out);
    while (!frames_.empty()) {
        Frame& f = frames_.back();
        if (f.next == f.end) {
            if (!f.child) ++out.deadEnds;
            steps_.resize(f.begin);
            frames_.pop_back();
            if (!frames_.empty()) UndoTo(frames_.back().path);
            continue;
        }
        std::uint32_t best = f.next;
        for (std::uint32_t i = f.next + 1; i < f.end; ++i)
            if (steps_[i].key < steps_[best].key) best = i;
        std::swap(steps_[best], steps_[f.next]);
        const Step s = steps_[f.next++];
        Apply(s);
        if (!seen_.Insert(hash_)) {
            UndoTo(f.path);
            continue;
        }
        f.child = true;
        if (unsettled_ == 0) {
            if (std::getenv("S12_TRACE")) {
                for (std::size_t d = 0; d < frames_.size(); ++d)
                    if (frames_[d].next - frames_[d].begin > 1) std::fprintf(stderr, "d%zu:%u/%u ", d, frames_[d].next - frames_[d].begin, frames_[d].end - frames_[d].begin);
                std::fprintf(stderr, "\n");
            }
            return End::Found;
        }
        if (out.nodes >= options.maxNodes || seen_.Size() + frames_.size() >= options.maxStates)
            return End::Cut;
        if (out.nodes - first >= limit) return End::Limit;
        Enter(out);
    }
    return End::Exhausted;
}

void FourLayer::Solve(const SolveOptions& options, SolveResult& r) {
    Reset();
    r.startMoves = StartMoves();
    if (!fours_) return;
    if (unsettled_ == 0) {
        r.solvable = true;
        r.length = 0;
        r.optimal = true;
        return;
    }
    const int h0 = Heuristic();
    r.bound = h0;
    Phase out;
    // Whole runs only first: seldom is part of a run needed, and leaving those pours out
    // shrinks every dead end. Only when that finds nothing does the full search run.
    partials_ = false;
    lean_ = !std::getenv("S12_NOLEAN");
    End end = End::Limit;
    if (lean_) {
        end = Search(options, UINT64_MAX, out);
        lean_ = false;
        if (end == End::Exhausted) end = End::Limit;
    }
    static const std::uint64_t limit0 = std::getenv("S12_L") ? std::atoi(std::getenv("S12_L")) : 1000000;
    std::uint64_t limit = limit0;
    for (variant_ = 0; end == End::Limit; ++variant_, limit *= 2) end = Search(options, limit, out);
    if (end == End::Exhausted) {
        partials_ = true;
        end = Search(options, UINT64_MAX, out);
    }
    r.nodes = out.nodes;
    r.generated = out.generated;
    r.stored = seen_.Size();
    r.deadEnds = out.deadEnds;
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

}  // namespace

bool SolveFast(const Rules::Board& board, const SolveOptions& options, SolveResult& out) {
    // One per thread, so that its tables are grown once and reused by every later solve.
    thread_local FourLayer engine;
    if (!engine.Load(board)) return false;
    engine.Solve(options, out);
    return true;
}

}  // namespace Colvane::Search
