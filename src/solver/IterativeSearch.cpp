// Iterative deepening (IDA*) over single pours, threshold by threshold from the lower bound, on
// one board kept up to date pour by pour. Why its answer is a proven shortest win:
// - Bound. A pour joins at most one pair of neighbouring runs, so the runs beyond one per
//   complete tube of the end are a bound; a colour that must end in more tubes than show it at
//   the bottom also needs, for each tube missing, a pour into an empty tube, which joins
//   nothing. No pour lowers it by more than one, so it is consistent, and it is 0 only on a won
//   board.
// - Thresholds. A pass explores every sequence of pours whose length plus the bound after it
//   stays within the threshold T; a pass that finds no win proves none of T pours exists, and
//   the next pass tries T + 1. The first win found is therefore a shortest one. A pass that
//   left no pour out for the threshold entered every reachable state: then no win exists.
// - Symmetry. A state is the multiset of its tubes: its key is their codes sorted, so boards
//   that differ only in tube order (empty tubes included) are one state; the pour rule does not
//   care where a tube stands.
// - Repeats. A pass keeps every state it entered with the fewest pours it took to get there;
//   a state met again with no fewer pours is left, since everything within the threshold from
//   it was already explored (or is being explored, if it is on the current path, and then the
//   second way to it is the longer one). States are told apart by that exact key, never by
//   their hash alone, so the proof does not rest on hashes not colliding.
// - Pruning. As in every search here: into the first empty tube only (empty tubes are alike),
//   and never a tube of one colour into an empty one (the same state). And the forced pour
//   (tubes of four only): a colour that lies only in top runs, fills at least one tube alone
//   and tops at most one tube holding another colour is collected onto a tube of it alone
//   first, since such a pour starts a shortest win (see ShortestSearch.cpp for the proof).
// - Home pours (tubes of four). In a state with no pour to spare every pour of a win within
//   the threshold lowers the bound: none pours part of a run, parks a colour that has a
//   bottom, or empties a colour's only bottom tube. Let tube B hold colour c alone and be its
//   only bottom (c ends in one tube), and let another tube A (so a mixed one) show a whole run
//   of c. B then only ever takes c and keeps it. In any such win A's c leaves A at some pour,
//   onto B or onto a tube showing c, with whatever c the win poured onto it before. Pour A's
//   run onto B at once instead, send each later pour of c onto A to B, and leave out the pour
//   that took A's c away: the layers it would have added to a tube's run of c are in B
//   already, so that run is only shorter (never gone: the tube showed c before) until it too
//   is poured onto B, as it must be, since no tube but B can end with c. Every pour still
//   applies and lowers the bound, and the same won board comes in as many pours; so that pour
//   is the state's only child. Its child has no pour to spare either, so home pours are made
//   in a row, and the states between are kept but not listed. Each of them still looks
//   whether it has a pour the threshold leaves out, or other pours the home pour drops, as a
//   listed state does: only a pass that left none out proves there is no win at all.
// - Frozen tubes. In a state with no pour to spare every pour must lower the bound: a whole
//   run onto a tube of its colour with room for it, keeping its colour a bottom, or a colour
//   with no bottom into an empty tube. Take full mixed tubes whose top colours have their
//   bottoms and lie in no tube outside them: no such pour can take their tops (no
//   tube outside them can show one of those colours, and none of those colours is parked with
//   the bound falling) or pour onto them (full), so they never change, the board cannot be won
//   by such pours alone, and the state is left. The set is the largest fixed point of that
//   rule, looked for only after a pour that filled a tube; a set missed costs time, never a
//   proof.
// - Order. Only the last pass can stop early, so children are tried best first: pours that
//   keep the bound falling, then by kind (a tube completed, a run onto a tube of its colour
//   alone, ... , part of a run last).
#include "solver/IterativeSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "solver/TubeCode.h"

namespace Colvane::Search {

namespace {

using namespace Tube;

// The states one pass entered, each with the fewest pours it was reached by: open addressing
// on the hash, with the exact tubes (sorted) and the depth kept beside each entry in one block.
// In a fresh process every page a solve first writes is a page fault, so the block is reserved
// whole at first use (pages are touched only as entries fill them, and growing copies nothing)
// and a slot's home comes from the hash's top bits, which the slot keeps, so growing needs no
// hash kept per entry.
class Entered {
  public:
    void Reset(int tubes) {
        stride_ = static_cast<std::size_t>(tubes) + 1;
        for (std::uint32_t s : used_) slots_[s] = 0;
        used_.clear();
        entries_.clear();
        if (slots_.size() > kKeepSlots) {
            slots_.assign(kInitialSlots, 0);
            slots_.shrink_to_fit();
            used_.shrink_to_fit();
            entries_.shrink_to_fit();
        }
        if (slots_.empty()) slots_.assign(kInitialSlots, 0);
        Reserve(kReserve);
        shift_ = 64 - std::countr_zero(slots_.size());
        mask_ = slots_.size() - 1;
    }

    // True when the state (hash `h`, sorted tubes `key`) was entered with at most `g` pours;
    // otherwise records `g` for it.
    bool SeenWithin(std::uint64_t h, const std::uint32_t* key, int g) {
        if ((used_.size() + 1) * 2 > slots_.size()) Grow();
        const std::size_t tubes = stride_ - 1;
        for (std::size_t s = static_cast<std::size_t>(h >> shift_);; s = (s + 1) & mask_) {
            const std::uint64_t slot = slots_[s];
            if (slot == 0) {
                if (used_.size() == used_.capacity()) Reserve(used_.size() * kStep);
                slots_[s] = (h & kTagMask) | (used_.size() + 1);
                used_.push_back(static_cast<std::uint32_t>(s));
                entries_.insert(entries_.end(), key, key + tubes);
                entries_.push_back(static_cast<std::uint32_t>(g));
                return false;
            }
            if ((slot & kTagMask) != (h & kTagMask)) continue;
            std::uint32_t* e = &entries_[((slot & ~kTagMask) - 1) * stride_];
            if (!std::equal(key, key + tubes, e)) continue;
            if (e[tubes] <= static_cast<std::uint32_t>(g)) return true;
            e[tubes] = static_cast<std::uint32_t>(g);
            return false;
        }
    }

    std::size_t Size() const noexcept { return used_.size(); }
    // The reserve counts only as far as entries fill it: pages never written are never held.
    std::size_t Bytes() const noexcept {
        return BytesOf(slots_) + (used_.size() + entries_.size()) * sizeof(std::uint32_t);
    }

  private:
    // A slot holds the hash's upper 40 bits and entry + 1; 0 marks a free slot.
    static constexpr std::uint64_t kTagMask = ~0ull << 24;
    // Small at first: a table cleared whole at 4 KB cost small boards a fault more; below 256
    // slots the growing cost the 12- and 13-colour deals more than it saved.
    static constexpr std::size_t kInitialSlots = 1u << 8;
    // Entries reserved at first use (a 13-colour deal's median pass needs fewer); for 15 tubes
    // 64 KB, which the allocator still takes from its heap rather than mapping apart.
    static constexpr std::size_t kReserve = 1u << 10;
    // Past it, a block this many times larger: the allocator maps a block that size apart, and
    // its pages are held only as entries fill them, so a large pass holds its entries once
    // rather than also the copy doubling would leave behind.
    static constexpr std::size_t kStep = 16;

    void Reserve(std::size_t entries) {
        if (used_.capacity() < entries) used_.reserve(entries);
        if (entries_.capacity() < entries * stride_) entries_.reserve(entries * stride_);
    }
    // A pass that needed more gives its memory back when the next one starts.
    static constexpr std::size_t kKeepSlots = 1u << 20;

    void Grow() {
        std::vector<std::uint64_t> old(slots_.size() * 2, 0);
        old.swap(slots_);
        shift_ = 64 - std::countr_zero(slots_.size());
        mask_ = slots_.size() - 1;
        used_.clear();
        for (const std::uint64_t slot : old) {
            if (slot == 0) continue;
            std::size_t t = static_cast<std::size_t>(slot >> shift_);
            while (slots_[t] != 0) t = (t + 1) & mask_;
            slots_[t] = slot;
            used_.push_back(static_cast<std::uint32_t>(t));
        }
    }

    std::size_t stride_ = 1;  // an entry: its tubes' codes, then its depth
    std::vector<std::uint64_t> slots_;
    std::vector<std::uint32_t> used_;  // the slots in use, one per entry
    std::vector<std::uint32_t> entries_;
    int shift_ = 64;
    std::size_t mask_ = 0;
};

// A pour to try, with its place among its siblings (lowest first).
struct Pour {
    std::uint8_t from;
    std::uint8_t to;
    std::uint8_t n;
    std::uint8_t order;
};

// A pour's order holds how it changes the bound, plus one, above this many bits.
constexpr int kDeltaShift = 5;

class Deepening : TubeState<Deepening> {
    friend class TubeState<Deepening>;

  public:
    bool Load(const Rules::Board& board);
    void Solve(int upper, const SolveOptions& options, Phase& out);

  private:
    int Bound() const { return runs_ - finalRuns_ + missing_; }
    bool Dfs(int g, bool filled);
    bool Home(Pour& m) const;
    std::size_t Bytes() const {
        return entered_.Bytes() + BytesOf(pours_) + BytesOf(keys_) + BytesOf(path_);
    }
    void List(int g);
    bool KeepForced(std::size_t begin);
    bool Collectable(int color, int from) const;
    bool Frozen() const;
    void Set(int tube, std::uint32_t code);

    // What a pour changes, kept before it so that taking it back is a copy rather than two Sets:
    // its two tubes, the colours whose tops, bottoms or tubes it moves (its own, the one it
    // uncovers, and the empty tubes'), and the totals.
    struct Tube {
        std::uint32_t code;
        std::uint8_t count, top, run, below, runs;
        std::uint64_t hash;
    };
    struct Color {
        std::uint64_t open, topMask, holders;
        int bottoms, topLayers;
    };
    struct Saved {
        std::array<Tube, 2> tube;
        std::array<Color, 3> color;
        std::array<std::uint8_t, 3> colorId;
        std::uint64_t active, mixed, full, hash;
        int runs, missing;
    };
    Saved Save(const Pour& m) const;
    void Restore(const Saved& s);
    std::uint64_t Child(const Pour& m, const std::uint32_t* parent, std::uint32_t* key) const;

    Encoding board_;
    int n_ = 0;
    std::vector<int> need_;  // per colour, the complete tubes it ends in
    int finalRuns_ = 0;

    std::array<std::uint8_t, kMaskTubes> runsOf_{};  // per tube
    std::uint64_t mixed_ = 0;                        // tubes holding more than one colour
    std::uint64_t full_ = 0;                         // tubes of four layers
    int runs_ = 0;
    int missing_ = 0;  // complete tubes of the end that lack a bottom of their colour

    int threshold_ = 0;
    bool cut_ = false;
    bool beyond_ = false;  // the pass left a pour out for the threshold
    const SolveOptions* options_ = nullptr;
    Phase* out_ = nullptr;
    Entered entered_;
    std::vector<Pour> pours_;
    // Per depth of the path, the state's exact key: its tubes' codes, largest first.
    std::vector<std::uint32_t> keys_;
    std::array<std::uint64_t, Encoding::kMaxColors + 1> holders_{};  // per colour, its tubes
};

bool Deepening::Load(const Rules::Board& board) {
    if (!board_.Read(board, kMaskTubes) || !board_.Fours()) return false;
    n_ = board.TubeCount();
    need_ = board_.Need();
    finalRuns_ = board_.FinalRuns();
    const std::vector<std::uint32_t>& start = board_.Codes();
    Clear(n_, need_.size() - 1);
    runsOf_.fill(0);
    runs_ = 0;
    missing_ = finalRuns_;
    mixed_ = 0;
    full_ = 0;
    std::fill_n(holders_.begin(), need_.size(), 0);
    for (int t = 0; t < n_; ++t) {
        const auto i = static_cast<std::size_t>(t);
        Set(t, start[i]);
        for (int k = 0; k < count_[i]; ++k) holders_[(start[i] >> (8 * k)) & 0xFFu] |= Bit(t);
    }
    path_.clear();
    return true;
}

// Places the code, and keeps the bound's terms: the runs, and the complete tubes of the end that
// lack a bottom of their colour.
void Deepening::Set(int tube, std::uint32_t code) {
    const auto t = static_cast<std::size_t>(tube);
    const std::uint32_t was = code_[t];
    const auto missingOf = [&](std::uint32_t c) {
        const std::size_t color = c & 0xFFu;
        return c == 0 ? 0 : std::max(0, need_[color] - bottoms_[color]);
    };
    // Only a tube that empties or fills from empty changes a bottom.
    const bool bottomMoves = (was == 0) != (code == 0);
    if (bottomMoves) missing_ -= missingOf(was | code);
    Place(tube, code, need_);
    if (bottomMoves) missing_ += missingOf(was | code);
    // A pour adds or takes layers of one colour, the top of the longer code.
    if (code > was) {
        holders_[TopOf(code, count_[t])] |= Bit(tube);
    } else {
        const std::uint32_t c = static_cast<std::uint32_t>(TopOf(was, CountOf(was)));
        // No byte of `code` is `c` (its empty bytes are not, since c is not 0).
        const std::uint32_t x = code ^ (kOnes * c);
        if (((x - kOnes) & ~x & 0x80808080u) == 0) holders_[c] &= ~Bit(tube);
    }
    runs_ -= runsOf_[t];
    runsOf_[t] = static_cast<std::uint8_t>(count_[t] == 0 ? 0 : RunsOf(code, count_[t]));
    runs_ += runsOf_[t];
    mixed_ = run_[t] < count_[t] ? mixed_ | Bit(tube) : mixed_ & ~Bit(tube);
    full_ = count_[t] == kLayers ? full_ | Bit(tube) : full_ & ~Bit(tube);
}

Deepening::Saved Deepening::Save(const Pour& m) const {
    Saved s;
    const std::array<std::size_t, 2> tubes{m.from, m.to};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t t = tubes[k];
        s.tube[k] = {code_[t], count_[t], top_[t], run_[t], below_[t], runsOf_[t], tubeHash_[t]};
    }
    s.colorId = {top_[m.from], below_[m.from], 0};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t c = s.colorId[k];
        s.color[k] = {open_[c], topMask_[c], holders_[c], bottoms_[c], topLayers_[c]};
    }
    s.active = active_;
    s.mixed = mixed_;
    s.full = full_;
    s.hash = hash_;
    s.runs = runs_;
    s.missing = missing_;
    return s;
}

void Deepening::Restore(const Saved& s) {
    const Search::Move m = path_.back();
    path_.pop_back();
    const std::array<std::size_t, 2> tubes{static_cast<std::size_t>(m.from),
                                           static_cast<std::size_t>(m.to)};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t t = tubes[k];
        const Tube& v = s.tube[k];
        code_[t] = v.code;
        count_[t] = v.count;
        top_[t] = v.top;
        run_[t] = v.run;
        below_[t] = v.below;
        runsOf_[t] = v.runs;
        tubeHash_[t] = v.hash;
    }
    // A colour saved twice (the uncovered one may be the empty tubes' 0) holds one value.
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t c = s.colorId[k];
        const Color& v = s.color[k];
        open_[c] = v.open;
        topMask_[c] = v.topMask;
        holders_[c] = v.holders;
        bottoms_[c] = v.bottoms;
        topLayers_[c] = v.topLayers;
    }
    active_ = s.active;
    mixed_ = s.mixed;
    full_ = s.full;
    hash_ = s.hash;
    runs_ = s.runs;
    missing_ = s.missing;
}

// A tube's place in a state's key: its code with the bottom layer in the high byte, so that a
// pour, which changes only top layers, moves a tube only among those with the same bottom.
inline std::uint32_t KeyOf(std::uint32_t code) {
    return __builtin_bswap32(code);
}

// In `key` (sorted largest first), puts `now` in the place of one `was`, and then in order.
void Swap(std::uint32_t* key, int n, std::uint32_t was, std::uint32_t now) {
    int lo = 0;
    int hi = n - 1;
    while (key[lo] != was) {  // `was` is there: a binary search ends on it
        const int mid = (lo + hi) / 2;
        if (key[mid] > was) {
            lo = mid + 1;
        } else {
            hi = mid;
            if (key[mid] == was) lo = mid;
        }
    }
    int k = lo;
    if (now > was) {
        for (; k > 0 && key[k - 1] < now; --k) key[k] = key[k - 1];
    } else {
        for (; k + 1 < n && key[k + 1] > now; ++k) key[k] = key[k + 1];
    }
    key[k] = now;
}

// The hash and exact key (into `key`) of the state the pour leads to, without making it;
// `parent` is the current state's key.
std::uint64_t Deepening::Child(const Pour& m, const std::uint32_t* parent,
                               std::uint32_t* key) const {
    const auto f = static_cast<std::size_t>(m.from);
    const auto t = static_cast<std::size_t>(m.to);
    const std::uint32_t a = Removed(code_[f], count_[f], m.n);
    const std::uint32_t b = Added(code_[t], count_[t], top_[f], m.n);
    std::copy(parent, parent + n_, key);
    Swap(key, n_, KeyOf(code_[f]), KeyOf(a));
    Swap(key, n_, KeyOf(code_[t]), KeyOf(b));
    return hash_ - tubeHash_[f] - tubeHash_[t] + TubeHash(a) + TubeHash(b);
}

// Lists the pours from the current state that stay within the threshold after `g` pours.
void Deepening::List(int g) {
    const int h = Bound();
    const int slack = threshold_ - g - 1 - h;  // the bound may rise by this much
    const std::uint64_t empties = open_[0];
    const int firstEmpty = empties != 0 ? std::countr_zero(empties) : -1;
    for (std::uint64_t sources = active_; sources != 0; sources &= sources - 1) {
        const int i = std::countr_zero(sources);
        const auto a = static_cast<std::size_t>(i);
        const int count = count_[a];
        const int run = run_[a];
        const auto c = static_cast<std::size_t>(top_[a]);
        const bool pure = run == count;
        const int need = need_[c];
        const int before = bottoms_[c];
        const int baseMiss = std::max(0, need - before);
        const int uncovers = !pure && topMask_[below_[a]] == 0 ? 1 : 0;
        const std::uint64_t targets = open_[c] & ~empties & ~Bit(i);
        for (std::uint64_t m = targets; m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            const auto b = static_cast<std::size_t>(j);
            const int moved = std::min(run, kLayers - count_[b]);
            const int after = before - (moved == count ? 1 : 0);
            const int d = (moved == run ? -1 : 0) + std::max(0, need - after) - baseMiss;
            if (d > slack) {
                beyond_ = true;
                continue;
            }
            const bool alone = run_[b] == count_[b];
            const Kind kind = moved < run                             ? kPart
                              : alone && count_[b] + moved == kLayers ? kFills
                              : alone ? (pure ? kPureOnPure : kOnPure)
                                      : (pure ? kPureOnMixed : kOnMixed);
            pours_.push_back(
                {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j),
                 static_cast<std::uint8_t>(moved),
                 static_cast<std::uint8_t>((d + 1) << kDeltaShift | kind << 1 | (1 - uncovers))});
        }
        if (firstEmpty >= 0 && !pure) {
            const int d = before < need ? -1 : 0;
            if (d > slack) {
                beyond_ = true;
                continue;
            }
            const Kind kind = before < need ? kStarts : kIntoEmpty;
            pours_.push_back(
                {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(firstEmpty),
                 static_cast<std::uint8_t>(run),
                 static_cast<std::uint8_t>((d + 1) << kDeltaShift | kind << 1 | (1 - uncovers))});
        }
    }
}

// Whether colour `c` lies only in top runs and tops no tube holding another colour but `from`.
bool Deepening::Collectable(int c, int from) const {
    const auto k = static_cast<std::size_t>(c);
    return topLayers_[k] == kLayers && (topMask_[k] & mixed_ & ~Bit(from)) == 0;
}

// Whether some full mixed tubes can never change by pours that each lower the bound: a tube
// whose top colour has its bottoms (so it is never parked with the bound falling) and whose
// other layers of that colour lie only in tubes of the set (full, so never a target, and never
// uncovering it). See the head comment.
bool Deepening::Frozen() const {
    std::uint64_t set = 0;
    for (std::uint64_t m = mixed_ & full_; m != 0; m &= m - 1) {
        const int t = std::countr_zero(m);
        const auto c = static_cast<std::size_t>(top_[static_cast<std::size_t>(t)]);
        if (bottoms_[c] >= need_[c]) set |= Bit(t);
    }
    for (bool changed = set != 0; changed;) {
        changed = false;
        for (std::uint64_t m = set; m != 0; m &= m - 1) {
            const int t = std::countr_zero(m);
            if ((holders_[top_[static_cast<std::size_t>(t)]] & ~set) == 0) continue;
            set &= ~Bit(t);
            changed = true;
        }
    }
    return set != 0;
}

// When one of the listed pours is forced (see the head comment), it alone is kept.
bool Deepening::KeepForced(std::size_t begin) {
    for (std::size_t p = begin; p < pours_.size(); ++p) {
        const Pour m = pours_[p];
        const auto a = static_cast<std::size_t>(m.from);
        const auto b = static_cast<std::size_t>(m.to);
        if (count_[b] == 0 || run_[b] != count_[b] || m.n != run_[a]) continue;
        if (need_[top_[a]] != 1 || !Collectable(top_[a], m.from)) continue;
        pours_.resize(begin);
        pours_.push_back(m);
        return true;
    }
    return false;
}

// A home pour of the current state, if it has one (see the head comment): the first mixed tube
// whose top colour ends in one tube and has its only bottom in a tube of that colour alone.
bool Deepening::Home(Pour& m) const {
    for (std::uint64_t s = mixed_; s != 0; s &= s - 1) {
        const int a = std::countr_zero(s);
        const auto c = static_cast<std::size_t>(top_[static_cast<std::size_t>(a)]);
        if (need_[c] != 1 || bottoms_[c] != 1) continue;
        const std::uint64_t home = open_[c] & ~mixed_;
        if (home == 0) continue;
        m = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(std::countr_zero(home)),
             run_[static_cast<std::size_t>(a)], 0};
        return true;
    }
    return false;
}

// The state after `g` pours, its key at depth `g` of `keys_`; `filled` when the pour that led
// here, or a home pour made in a row before it, filled a tube.
bool Deepening::Dfs(int g, bool filled) {
    Phase& out = *out_;
    ++out.nodes;
    if (out.nodes >= options_->maxNodes || entered_.Size() >= options_->maxStates ||
        Bytes() >= options_->maxBytes) {
        cut_ = true;
        return false;
    }
    const auto n = static_cast<std::size_t>(n_);
    const auto depth = static_cast<std::size_t>(g);
    if (keys_.size() < (depth + 2) * n) keys_.resize((depth + 2) * n * 2);
    const int h = Bound();
    const bool tight = g + h == threshold_;
    // A home pour is the only child. Of the pours made so in a row, only the state they end on
    // is listed and looked at for frozen tubes (a frozen set before them is still there after
    // them: they take only tubes outside it).
    if (Pour m; tight && Home(m)) {
        if (h == 1) {
            PourLayers(m.from, m.to, m.n);
            return true;
        }
        // A pass proves there is no win at all only if no state of it had a pour left out for
        // the threshold, so a state not listed must still say whether it has one. And a home
        // pour stands for the others only within the threshold (a longer win may still take
        // them), so dropping them leaves states out too, unless the colour is collected anyway.
        if (!beyond_) {
            const std::size_t begin = pours_.size();
            List(g);
            if (pours_.size() - begin > 1 && !Collectable(top_[m.from], m.from)) beyond_ = true;
            pours_.resize(begin);
        }
        std::uint32_t* key = &keys_[(depth + 1) * n];
        if (entered_.SeenWithin(Child(m, &keys_[depth * n], key), key, g + 1)) return false;
        const Saved saved = Save(m);
        PourLayers(m.from, m.to, m.n);
        const bool fills = count_[static_cast<std::size_t>(m.to)] == kLayers;
        if (Dfs(g + 1, filled || fills)) return true;
        if (cut_) return false;
        Restore(saved);
        return false;
    }
    // Looked for only after a pour that filled a tube: elsewhere it costs more than it finds.
    if (tight && filled && Frozen()) {
        beyond_ = true;
        return false;
    }
    const std::size_t begin = pours_.size();
    List(g);
    if (!KeepForced(begin)) {
        // A handful each: insertion keeps listing order among equals, too.
        for (std::size_t i = begin + 1; i < pours_.size(); ++i) {
            const Pour p = pours_[i];
            std::size_t k = i;
            for (; k > begin && pours_[k - 1].order > p.order; --k) pours_[k] = pours_[k - 1];
            pours_[k] = p;
        }
    }
    const std::size_t end = pours_.size();
    out.generated += end - begin;
    for (std::size_t p = begin; p < end; ++p) {
        const Pour m = pours_[p];
        if (h + (m.order >> kDeltaShift) - 1 == 0) {
            PourLayers(m.from, m.to, m.n);
            return true;
        }
        std::uint32_t* key = &keys_[(depth + 1) * n];
        const std::uint64_t hash = Child(m, &keys_[depth * n], key);
        if (entered_.SeenWithin(hash, key, g + 1)) continue;
        const Saved saved = Save(m);
        PourLayers(m.from, m.to, m.n);
        if (Dfs(g + 1, count_[static_cast<std::size_t>(m.to)] == kLayers)) return true;
        if (cut_) return false;
        Restore(saved);
    }
    pours_.resize(begin);
    return false;
}

void Deepening::Solve(int upper, const SolveOptions& options, Phase& out) {
    // Tables kept from a larger solve do not count against a smaller budget.
    if (Bytes() >= options.maxBytes / 2) {
        entered_ = Entered();
        pours_ = {};
    }
    options_ = &options;
    out_ = &out;
    cut_ = false;
    const int h0 = Bound();
    out.bound = h0;
    if (h0 == 0) {
        out.found = true;
        return;
    }
    for (threshold_ = h0; threshold_ < upper; ++threshold_) {
        out.bound = threshold_;
        entered_.Reset(n_);
        pours_.clear();
        beyond_ = false;
        keys_.resize(static_cast<std::size_t>(n_) * 64);
        std::transform(code_.begin(), code_.begin() + n_, keys_.begin(), KeyOf);
        std::sort(keys_.begin(), keys_.begin() + n_, std::greater<>());
        entered_.SeenWithin(hash_, keys_.data(), 0);
        const bool found = Dfs(0, false);
        out.stored += entered_.Size();
        out.bytes = std::max<std::uint64_t>(out.bytes, Bytes());
        if (found) {
            out.found = true;
            out.moves = path_;
            out.bound = static_cast<int>(path_.size());
            return;
        }
        if (cut_) return;
        // Every state reachable was entered: there is no win at all.
        if (!beyond_) break;
    }
    out.exhausted = true;
    out.bound = upper;
}

Deepening& Engine() {
    thread_local Deepening engine;
    return engine;
}

}  // namespace

bool IterativeSearch(const Rules::Board& board, int upper, const SolveOptions& options,
                     Phase& out) {
    Deepening& engine = Engine();
    if (!engine.Load(board)) return false;
    engine.Solve(upper, options, out);
    return true;
}

void ReleaseIterativeSearch() {
    Engine() = Deepening();
}

}  // namespace Colvane::Search
