// Packing a board for the searches: colours renumbered 1..K in the order first met, the
// layout every state shares, and the start codes.
#include "solver/PackedBoard.h"

#include <stdexcept>
#include <string>

namespace Colvane::Search {

namespace {

using Rules::Board;

// Bits a layer takes; a board of 256 colours or more does not fit the encoding (64 marks that).
int BitsFor(int colors) {
    // Id 0 stands for an empty slot, so 4 bits number up to 15 colours and 8 bits up to 255. The
    // 64 makes the size check in MakeLayout fail for a tube of two or more slots.
    return colors < (1 << 4) ? 4 : colors < (1 << 8) ? 8 : 64;
}

// The vectors external and count share one index, the internal id; entry 0 is the empty slot, with
// count 0.
struct Palette {
    std::vector<int> external{Rules::kNoColor};  // internal id -> the board's colour id
    std::vector<int> count{0};
    std::vector<std::vector<int>> ids;  // per tube, internal ids bottom first

    explicit Palette(const Board& board) {
        for (const Rules::ColorCount& c : board.ColorCounts()) {
            external.push_back(c.color);
            count.push_back(c.count);
        }
        ids.reserve(board.Tubes().size());
        for (const auto& t : board.Tubes()) {
            auto& tube = ids.emplace_back();
            for (int c : t.Layers()) {
                // The search skips entry 0, so a layer never gets the empty id. It relies on
                // ColorCounts listing each colour found in the tubes.
                const auto at = std::find(external.begin() + 1, external.end(), c);
                tube.push_back(static_cast<int>(at - external.begin()));
            }
        }
    }
    bool AllowsAWin() const {
        return std::all_of(count.begin(), count.end(),
                           [](int c) { return c % Rules::kFullTube == 0; });
    }
};

Layout MakeLayout(const Board& board, const Palette& pal, int& bits) {
    Layout lay;
    lay.tubes = board.TubeCount();
    lay.colors = static_cast<int>(pal.external.size()) - 1;
    int total = 0;
    for (int c : pal.count) {
        // Exact, since Pack checks AllowsAWin first: 8 layers of a colour give 2 complete tubes.
        lay.need.push_back(c / Rules::kFullTube);
        lay.finalRuns += c / Rules::kFullTube;
        total += c;
    }
    int maxCount = 0;
    for (const auto& t : pal.ids) maxCount = std::max(maxCount, static_cast<int>(t.size()));
    // No tube can hold more than the whole board, so a capacity of 20 with 8 layers in play
    // becomes 8, and 4-bit codes still fit in 64 bits.
    lay.capacity = std::min(board.Capacity(), total);
    lay.slots = std::max(maxCount, lay.capacity);
    bits = BitsFor(lay.colors);
    if (lay.slots * bits > 64 || lay.tubes > static_cast<int>(kMaxTubes)) {
        throw std::invalid_argument("Solver: a board of " + std::to_string(lay.tubes) + " tubes, " +
                                    std::to_string(lay.colors) + " colours and " +
                                    std::to_string(lay.slots) +
                                    " layers a tube is too large to encode");
    }
    // Rounds up: 14 tubes of 4 slots at 4 bits take 224 bits, so 4 words. A board without layers
    // still gets one.
    lay.words = std::max(1, (lay.tubes * lay.slots * bits + 63) / 64);
    return lay;
}

}  // namespace

PackedStart Pack(const Board& board) {
    PackedStart out;
    const Palette pal(board);
    out.allowsAWin = pal.AllowsAWin();
    if (!out.allowsAWin) return out;
    out.layout = MakeLayout(board, pal, out.bits);
    out.codes.assign(static_cast<std::size_t>(out.layout.tubes), 0);
    for (std::size_t i = 0; i < pal.ids.size(); ++i) {
        std::uint64_t code = 0;
        for (std::size_t k = 0; k < pal.ids[i].size(); ++k) {
            // Widened before the shift, which can reach 60. Layers 2, 1, 1 from the bottom at 4
            // bits give 0x112.
            code |= static_cast<std::uint64_t>(pal.ids[i][k]) << (static_cast<int>(k) * out.bits);
        }
        out.codes[i] = code;
    }
    return out;
}

}  // namespace Colvane::Search
