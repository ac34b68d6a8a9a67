// Reading a board into tube codes.
#include "solver/TubeCode.h"

#include <algorithm>
#include <cstddef>

namespace Colvane::Search::Tube {

bool Encoding::Read(const Rules::Board& board, int maxTubes) {
    if (board.Capacity() != kLayers || board.TubeCount() > maxTubes) return false;
    const auto n = static_cast<std::size_t>(board.TubeCount());
    codes_.assign(n, 0);
    external_.assign(1, Rules::kNoColor);
    need_.assign(1, 0);
    bool fits = true;
    for (std::size_t t = 0; t < n && fits; ++t) {
        const auto& layers = board.Tubes()[t].Layers();
        fits = layers.size() <= static_cast<std::size_t>(kLayers);
        std::uint32_t code = 0;
        for (std::size_t k = 0; k < layers.size() && fits; ++k) {
            const int id = IdOf(layers[k]);
            fits = id >= 0;
            if (!fits) break;
            ++need_[static_cast<std::size_t>(id)];
            code |= static_cast<std::uint32_t>(id) << (8 * k);
        }
        codes_[t] = code;
    }
    // The lookup is left empty for the next board.
    for (std::size_t id = 1; id < external_.size(); ++id) {
        const int c = external_[id];
        if (c >= 0 && c < kDirectColors) direct_[static_cast<std::size_t>(c)] = 0;
    }
    if (!fits) return false;
    fours_ = true;
    finalRuns_ = 0;
    for (int& c : need_) {
        fours_ = fours_ && c % kLayers == 0;
        c /= kLayers;
        finalRuns_ += c;
    }
    return true;
}

// Our id of the board's colour, given in order of first sight; -1 past kMaxColors. Colours
// below kDirectColors (every table's) are looked up at once, others by search.
int Encoding::IdOf(int color) {
    const bool direct = color >= 0 && color < kDirectColors;
    if (direct && direct_[static_cast<std::size_t>(color)] != 0)
        return direct_[static_cast<std::size_t>(color)];
    if (!direct) {
        const auto at = std::find(external_.begin() + 1, external_.end(), color);
        if (at != external_.end()) return static_cast<int>(at - external_.begin());
    }
    const auto id = external_.size();
    if (id > static_cast<std::size_t>(kMaxColors)) return -1;
    external_.push_back(color);
    need_.push_back(0);
    if (direct) direct_[static_cast<std::size_t>(color)] = static_cast<std::uint8_t>(id);
    return static_cast<int>(id);
}

}  // namespace Colvane::Search::Tube
