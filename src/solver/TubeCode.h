// A tube of the game's boards (capacity four) as one 32-bit code, a byte a layer with the bottom
// layer lowest, what the searches on such codes read off it, and the reading of a board into
// them. Colour 0 is an empty slot.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "rules/Board.h"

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

// Runs in a tube of count > 0 layers: one, plus one per neighbouring pair that differs.
inline int RunsOf(std::uint32_t code, int count) {
    int runs = 1;
    for (int k = 1; k < count; ++k)
        runs += ((code >> (8 * k)) & 0xFFu) != ((code >> (8 * (k - 1))) & 0xFFu) ? 1 : 0;
    return runs;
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
