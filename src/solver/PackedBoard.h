// The solver's packed board: each tube is one integer (B bits a layer, bottom layer in the low
// bits) and a state's key is its tubes sorted, so boards that differ only in tube order, empty
// tubes included, are one state. This file holds what both searches do to such a board: read
// a tube (info), list the pours worth trying with their heuristic, apply one, sort, pack and
// unpack the key.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/Board.h"

namespace Colvane::Search {

constexpr int kMaxSlots = 64;
// Tube indices travel in a byte.
constexpr std::size_t kMaxTubes = 255;

// What every state of one search shares.
struct Layout {
    int tubes = 0;
    int slots = 0;          // layers a tube code can hold
    int capacity = 0;       // room limit, never above the board's total layer count
    int colors = 0;         // internal colour ids are 1..colors; 0 is an empty slot
    std::vector<int> need;  // complete tubes each internal colour must end in
    int finalRuns = 0;
    int words = 0;  // key width in 64-bit words
};

// One tube read off its code: layers, top colour and the length of the top run.
struct TubeInfo {
    int count;
    int top;
    int run;
};

// A pour worth trying from a state, with the heuristic of the state it leads to.
struct Candidate {
    std::uint8_t from;
    std::uint8_t to;
    std::uint8_t n;
    std::uint8_t tie;  // order among children of equal h; kPartial marks a part of a run
    int h;
};

// Tie classes run 0..3; this bit on top marks a pour that moves only part of a run.
constexpr std::uint8_t kPartial = 4;

// A board packed for the search: its layout and the start codes in the board's tube order.
struct PackedStart {
    // Only complete tubes hold liquid at the end, so a win needs every colour in fours; when
    // it is false nothing else is filled in.
    bool allowsAWin = false;
    Layout layout;
    std::vector<std::uint64_t> codes;
    int bits = 0;  // bits a layer: 4 or 8
};

/// Packs a board. Throws std::invalid_argument for a board that allows a win but is too large
/// to encode.
PackedStart Pack(const Rules::Board& board);

// The operations on packed states for B bits a layer. It keeps scratch space for listing
// pours, so one is made per solve and is not shared between threads.
template <int B>
class PackedBoard {
  public:
    static constexpr std::uint64_t kLayerMask = (1ull << B) - 1;
    static constexpr std::uint64_t kRepAll = ~0ull / kLayerMask;  // a 1 in every layer

    explicit PackedBoard(const Layout& layout)
        : lay_(layout),
          codeBits_(layout.slots * B),
          codeMask_(codeBits_ >= 64 ? ~0ull : ((1ull << codeBits_) - 1)),
          bottom_(static_cast<std::size_t>(layout.colors) + 1, 0),
          sorted_(static_cast<std::size_t>(layout.tubes)),
          head_(static_cast<std::size_t>(layout.colors) + 1, -1),
          scratch_(static_cast<std::size_t>(layout.tubes) *
                   static_cast<std::size_t>(layout.tubes)) {
        rep_[0] = 0;
        for (int k = 1; k <= lay_.slots; ++k) rep_[k] = rep_[k - 1] | (1ull << (B * (k - 1)));
    }

    static int Count(std::uint64_t code) {
        return code == 0 ? 0 : (std::bit_width(code) - 1) / B + 1;
    }
    static int Layer(std::uint64_t code, int i) {
        return static_cast<int>((code >> (B * i)) & kLayerMask);
    }
    static TubeInfo Info(std::uint64_t code) {
        const int count = Count(code);
        if (count == 0) return {0, 0, 0};
        const int top = Layer(code, count - 1);
        // Layers equal to the top become zero; shifted to the top of the word, the leading
        // zero bits count the run without a loop.
        const std::uint64_t y = (code ^ (kRepAll * static_cast<std::uint64_t>(top)))
                                << (64 - B * count);
        const int run = y == 0 ? count : std::min(count, std::countl_zero(y) / B);
        return {count, top, run};
    }
    static std::uint64_t Remove(std::uint64_t code, int count, int n) {
        const int keep = count - n;
        return keep == 0 ? 0 : code & ((1ull << (B * keep)) - 1);
    }
    std::uint64_t Add(std::uint64_t code, int count, int color, int n) const {
        return code | ((rep_[n] * static_cast<std::uint64_t>(color)) << (B * count));
    }

    bool IsGoal(const std::uint64_t* codes) const {
        for (int i = 0; i < lay_.tubes; ++i) {
            if (codes[i] == 0) continue;
            const TubeInfo t = Info(codes[i]);
            if (t.count != Rules::kFullTube || t.run != Rules::kFullTube) return false;
        }
        return true;
    }

    // Each pour merges at most one pair of runs, so the runs above one per complete tube of the
    // end state are a bound; a colour that must end in more tubes than show it at the bottom
    // also needs, for each one missing, a pour into an empty tube, which merges nothing.
    int Heuristic(const std::uint64_t* codes) {
        int runs = 0;
        for (int i = 0; i < lay_.tubes; ++i) {
            const std::uint64_t c = codes[i];
            const int count = Count(c);
            if (count == 0) continue;
            ++runs;
            for (int k = 1; k < count; ++k) runs += Layer(c, k) != Layer(c, k - 1) ? 1 : 0;
            ++bottom_[static_cast<std::size_t>(Layer(c, 0))];
        }
        int missing = 0;
        for (int col = 1; col <= lay_.colors; ++col) {
            missing += std::max(0, lay_.need[static_cast<std::size_t>(col)] -
                                       bottom_[static_cast<std::size_t>(col)]);
            bottom_[static_cast<std::size_t>(col)] = 0;
        }
        return runs - lay_.finalRuns + missing;
    }

    // Lists the pours worth trying from `codes` with each child's heuristic. With `prune`, pours
    // into an empty tube other than the first, and pours that move a whole tube into an empty
    // one, are left out: both give a state equal to one already listed or to this one.
    void Expand(const std::uint64_t* codes, int h, bool prune, std::vector<Candidate>& out) {
        const int n = lay_.tubes;
        const int cap = lay_.capacity;
        // Raw pointers and local arrays keep the compiler from reloading members after
        // every store.
        int* head = head_.data();
        int* bottom = bottom_.data();
        const int* needOf = lay_.need.data();
        std::array<int, kMaxTubes> cnt;
        std::array<int, kMaxTubes> top;
        std::array<int, kMaxTubes> run;
        std::array<int, kMaxTubes> next;
        // Targets with room, chained by top colour (0 chains the empty tubes), lowest index
        // first, so each source looks only at the tubes it may pour into.
        for (int i = n - 1; i >= 0; --i) {
            const TubeInfo t = Info(codes[i]);
            cnt[static_cast<std::size_t>(i)] = t.count;
            top[static_cast<std::size_t>(i)] = t.top;
            run[static_cast<std::size_t>(i)] = t.run;
            if (t.count > 0) ++bottom[Layer(codes[i], 0)];
            if (t.count < cap) {
                next[static_cast<std::size_t>(i)] = head[t.top];
                head[t.top] = i;
            }
        }
        const int firstEmpty = head[0];
        Candidate* const first = scratch_.data();
        Candidate* o = first;
        for (int i = 0; i < n; ++i) {
            const int ac = cnt[static_cast<std::size_t>(i)];
            if (ac == 0) continue;
            const int at = top[static_cast<std::size_t>(i)];
            const int ar = run[static_cast<std::size_t>(i)];
            const int need = needOf[at];
            const int before = bottom[at];
            const int baseMiss = std::max(0, need - before);
            for (int pass = 0; pass < 2; ++pass) {
                int j = pass == 0 ? head[at] : firstEmpty;
                for (; j >= 0; j = next[static_cast<std::size_t>(j)]) {
                    if (j == i) continue;
                    const int bc = cnt[static_cast<std::size_t>(j)];
                    const int moved = std::min(ar, cap - bc);
                    const bool intoEmpty = bc == 0;
                    if (intoEmpty && prune && moved == ac) break;
                    int d = (moved == ar ? -1 : 0) + (intoEmpty ? 1 : 0);
                    const int after = before + (intoEmpty ? 1 : 0) - (moved == ac ? 1 : 0);
                    d += std::max(0, need - after) - baseMiss;
                    std::uint8_t tie = 3;
                    if (!intoEmpty) {
                        const bool pure = run[static_cast<std::size_t>(j)] == bc;
                        tie = pure ? (bc + moved == Rules::kFullTube ? 0 : 1) : 2;
                    }
                    if (moved < ar) tie |= kPartial;
                    *o++ = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j),
                            static_cast<std::uint8_t>(moved), tie, h + d};
                    // Empty tubes are interchangeable: one of them is enough.
                    if (intoEmpty && prune) break;
                }
            }
        }
        out.insert(out.end(), first, o);
        for (int i = 0; i < n; ++i) {
            if (cnt[static_cast<std::size_t>(i)] > 0) bottom[Layer(codes[i], 0)] = 0;
            head[top[static_cast<std::size_t>(i)]] = -1;
        }
    }

    void Apply(const std::uint64_t* codes, const Candidate& m, std::uint64_t* child) const {
        std::copy(codes, codes + lay_.tubes, child);
        const int color = Layer(codes[m.from], Count(codes[m.from]) - 1);
        child[m.from] = Remove(codes[m.from], Count(codes[m.from]), m.n);
        child[m.to] = Add(codes[m.to], Count(codes[m.to]), color, m.n);
    }

    // Sorts tube codes in place, largest first (empty tubes last); `perm` moves along.
    void Sort(std::uint64_t* codes, std::uint8_t* perm) const {
        for (int i = 1; i < lay_.tubes; ++i) {
            const std::uint64_t c = codes[i];
            if (codes[i - 1] >= c) continue;
            const std::uint8_t p = perm[i];
            int k = i;
            while (k > 0 && codes[k - 1] < c) {
                codes[k] = codes[k - 1];
                perm[k] = perm[k - 1];
                --k;
            }
            codes[k] = c;
            perm[k] = p;
        }
    }

    // Sorts nearly sorted codes in place, largest first.
    void Sort(std::uint64_t* codes) const {
        for (int i = 1; i < lay_.tubes; ++i) {
            const std::uint64_t c = codes[i];
            if (codes[i - 1] >= c) continue;
            int k = i;
            while (k > 0 && codes[k - 1] < c) {
                codes[k] = codes[k - 1];
                --k;
            }
            codes[k] = c;
        }
    }

    // Key of codes in any order.
    void Pack(const std::uint64_t* codes, std::uint64_t* key) {
        std::copy(codes, codes + lay_.tubes, sorted_.begin());
        Sort(sorted_.data());
        PackSorted(sorted_.data(), key);
    }

    void PackSorted(const std::uint64_t* sorted, std::uint64_t* key) const {
        std::fill(key, key + lay_.words, 0);
        int bit = 0;
        for (int i = 0; i < lay_.tubes; ++i) {
            const std::uint64_t c = sorted[i];
            const int w = bit >> 6;
            const int s = bit & 63;
            key[w] |= c << s;
            if (s + codeBits_ > 64) key[w + 1] |= c >> (64 - s);
            bit += codeBits_;
        }
    }

    void Unpack(const std::uint64_t* key, std::uint64_t* codes) const {
        int bit = 0;
        for (int i = 0; i < lay_.tubes; ++i) {
            const int w = bit >> 6;
            const int s = bit & 63;
            std::uint64_t c = key[w] >> s;
            if (s + codeBits_ > 64) c |= key[w + 1] << (64 - s);
            codes[i] = c & codeMask_;
            bit += codeBits_;
        }
    }

    int Tubes() const noexcept { return lay_.tubes; }
    int Words() const noexcept { return lay_.words; }
    const Layout& Lay() const noexcept { return lay_; }

  private:
    const Layout& lay_;
    int codeBits_;
    std::uint64_t codeMask_;
    std::array<std::uint64_t, kMaxSlots + 1> rep_{};
    std::vector<int> bottom_;
    std::vector<std::uint64_t> sorted_;
    std::vector<int> head_;
    std::vector<Candidate> scratch_;  // room for every pair of tubes
};

}  // namespace Colvane::Search
