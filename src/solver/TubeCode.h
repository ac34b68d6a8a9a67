// A tube of the game's boards (capacity four) as one 32-bit code, a byte a layer with the bottom
// layer lowest, what the searches on such codes read off it, and the reading of a board into
// them. Colour 0 is an empty slot.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/Board.h"
#include "solver/Solver.h"

namespace Colvane::Search::Tube {

constexpr int kLayers = Rules::kFullTube;
constexpr std::uint32_t kOnes = 0x01010101u;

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

// Runs in a tube of count > 0 layers: one, plus one per neighbouring pair that differs (a
// byte of `d` that is not zero; each such byte is folded into its lowest bit, and the
// multiplication sums those bits into the top byte).
inline int RunsOf(std::uint32_t code, int count) {
    const std::uint32_t d = (code ^ (code >> 8)) & ((1u << (8 * (count - 1))) - 1u);
    std::uint32_t t = d | (d >> 4);
    t |= t >> 2;
    t |= t >> 1;
    return 1 + static_cast<int>(((t & kOnes) * kOnes) >> 24);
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
// changes two terms. Two different states share one with odds of about one in 2^64 a pair.
inline std::uint64_t TubeHash(std::uint32_t code) {
    std::uint64_t h = (code + 0x632BE59BD9B4E019ull) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

}  // namespace Colvane::Search::Tube

namespace Colvane::Search::Tube {

/// A board of capacity four read into tube codes, with our colour ids 1.. in order of first
/// sight. One is kept per engine and reused, so reading a board allocates nothing once its
/// vectors have grown.
class Encoding {
  public:
    static constexpr int kMaxColors = 255;  // ids travel in a byte

    /// False for a board the codes cannot hold: another capacity, more than `maxTubes` tubes,
    /// more than four layers in a tube or more than kMaxColors colours.
    bool Read(const Rules::Board& board, int maxTubes);

    /// Per tube, in the board's order.
    const std::vector<std::uint32_t>& Codes() const noexcept { return codes_; }
    /// Per colour id (0 unused), the complete tubes it ends in.
    const std::vector<int>& Need() const noexcept { return need_; }
    /// Complete tubes at the end.
    int FinalRuns() const noexcept { return finalRuns_; }
    /// Every colour comes in fours, so a win may exist.
    bool Fours() const noexcept { return fours_; }

  private:
    int IdOf(int color);

    static constexpr int kDirectColors = 256;
    std::vector<std::uint32_t> codes_;
    std::vector<int> external_;  // our id -> the board's colour (index 0 unused)
    std::vector<int> need_;
    std::array<std::uint8_t, kDirectColors> direct_{};  // the board's colour -> our id, 0 unseen
    int finalRuns_ = 0;
    bool fours_ = false;
};

}  // namespace Colvane::Search::Tube

namespace Colvane::Search::Tube {

// The kinds of move the engines on these codes try, best first: a move that completes a tube;
// a tube of one colour poured into another one; a run onto a tube of its own colour alone; a
// tube of one colour onto a mixed tube (it frees a tube); a run onto a mixed tube; a run spread
// over several tubes; a run into an empty tube, first of a colour that lacks a tube to end in;
// last, part of a run.
enum Kind : int {
    kFills,
    kPureOnPure,
    kOnPure,
    kPureOnMixed,
    kOnMixed,
    kSpreads,
    kStarts,
    kIntoEmpty,
    kPart
};

inline std::uint64_t Bit(int i) {
    return 1ull << i;
}

/// One board of tube codes with what listing moves reads of it (layers, top colour, top run,
/// per colour the tubes with room under it, ...), kept up to date tube by tube, so that the
/// engines on the game's boards make and undo a pour without copying the board. `Engine`
/// derives from it and has `Set(tube, code)`, which calls Place and keeps its own extras.
constexpr int kMaskTubes = 64;  // tube sets are 64-bit masks

template <class Engine>
class TubeState {
  protected:
    /// Pours `n` layers, through the engine's Set, and keeps the pour on the path.
    void PourLayers(int from, int to, int n) {
        const auto f = static_cast<std::size_t>(from);
        const auto t = static_cast<std::size_t>(to);
        const int color = top_[f];
        Self().Set(from, Removed(code_[f], count_[f], n));
        Self().Set(to, Added(code_[t], count_[t], color, n));
        path_.push_back({from, to, n});
    }
    /// Takes the last pour of the path back.
    void UndoLast() {
        const Search::Move m = path_.back();
        path_.pop_back();
        const auto f = static_cast<std::size_t>(m.from);
        const auto t = static_cast<std::size_t>(m.to);
        const int color = top_[t];
        Self().Set(m.to, Removed(code_[t], count_[t], m.count));
        Self().Set(m.from, Added(code_[f], count_[f], color, m.count));
    }

    /// Every one of `tubes` tubes empty, for colours 1..colors.
    void Clear(int tubes, std::size_t colors);
    /// Puts `code` in the tube; `need` is per colour the complete tubes it ends in, which says
    /// whether a tube of four is out of play.
    void Place(int tube, std::uint32_t code, const std::vector<int>& need);

    std::array<std::uint32_t, kMaskTubes> code_{};
    std::array<std::uint8_t, kMaskTubes> count_{};
    std::array<std::uint8_t, kMaskTubes> top_{};
    std::array<std::uint8_t, kMaskTubes> run_{};
    std::array<std::uint8_t, kMaskTubes> below_{};  // the colour under the top run, or 0
    std::uint64_t active_ = 0;  // tubes that may pour: not empty, and not complete and alone
    std::array<std::uint64_t, kMaskTubes> tubeHash_{};
    // Per colour (0 for an empty tube): the tubes with room whose top it is, the tubes it is
    // the top of, the tubes it is the bottom of, and the layers of its top runs.
    std::array<std::uint64_t, Encoding::kMaxColors + 1> open_{};
    std::array<std::uint64_t, Encoding::kMaxColors + 1> topMask_{};
    std::array<int, Encoding::kMaxColors + 1> bottoms_{};
    std::array<int, Encoding::kMaxColors + 1> topLayers_{};
    std::uint64_t hash_ = 0;
    std::vector<Search::Move> path_;  // the pours from the start

  private:
    Engine& Self() { return static_cast<Engine&>(*this); }
};

template <class Engine>
void TubeState<Engine>::Clear(int tubes, std::size_t colors) {
    std::fill_n(open_.begin(), colors + 1, 0);
    std::fill_n(topMask_.begin(), colors + 1, 0);
    std::fill_n(bottoms_.begin(), colors + 1, 0);
    std::fill_n(topLayers_.begin(), colors + 1, 0);
    hash_ = 0;
    active_ = 0;
    for (int t = 0; t < tubes; ++t) {
        const auto i = static_cast<std::size_t>(t);
        code_[i] = 0;
        count_[i] = 0;
        top_[i] = 0;
        run_[i] = 0;
        below_[i] = 0;
        tubeHash_[i] = TubeHash(0);
        open_[0] |= Bit(t);
        topMask_[0] |= Bit(t);
        hash_ += tubeHash_[i];
    }
}

template <class Engine>
void TubeState<Engine>::Place(int tube, std::uint32_t code, const std::vector<int>& need) {
    const auto t = static_cast<std::size_t>(tube);
    const std::uint32_t was = code_[t];
    const std::size_t wasTop = top_[t];
    open_[wasTop] &= ~Bit(tube);
    topMask_[wasTop] &= ~Bit(tube);
    topLayers_[wasTop] -= run_[t];
    // The bottom layer changes only when the tube empties or fills from empty.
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
    const bool inPlay = count > 0 && !(run == kLayers && need[static_cast<std::size_t>(top)] == 1);
    active_ = inPlay ? active_ | Bit(tube) : active_ & ~Bit(tube);
    if (count < kLayers) open_[static_cast<std::size_t>(top)] |= Bit(tube);
    topMask_[static_cast<std::size_t>(top)] |= Bit(tube);
    topLayers_[static_cast<std::size_t>(top)] += run;
    const std::uint64_t h = TubeHash(code);
    hash_ += h - tubeHash_[t];
    tubeHash_[t] = h;
}

}  // namespace Colvane::Search::Tube
