// The board value: index-checked pours, the won test, state string and hash, colour counts.
#include "rules/Board.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Colvane::Rules {

// Wraps a list of tubes and one shared capacity, checking indices here and leaving the pour rule
// itself to the free functions on Tube. Pour asks PourCount before it changes anything, so both
// answer by the same checks. State strings, colour lists and counts are rebuilt from the tubes on
// each call, so no cached value needs refreshing after Pour, Replace or AddTube.
int HashState(std::string_view state) noexcept {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : state) {
        h ^= c;
        // Unsigned arithmetic wraps modulo 2^32, which the hash relies on; signed overflow would
        // be undefined.
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

std::vector<ColorCount> ColorCounts(const std::vector<std::vector<int>>& lists) {
    std::vector<ColorCount> counts;
    for (const auto& layers : lists) {
        for (int c : layers) {
            // A linear search keeps the order first met: {{2, 1}, {1}} gives colour 2 once, then
            // colour 1 twice.
            auto it = std::find_if(counts.begin(), counts.end(),
                                   [c](const ColorCount& cc) { return cc.color == c; });
            if (it == counts.end()) {
                counts.push_back({c, 1});
            } else {
                ++it->count;
            }
        }
    }
    return counts;
}

Board::Board(std::vector<Tube> tubes, int capacity)
    : tubes_(std::move(tubes)), capacity_(capacity) {
    if (capacity < 0) {
        throw std::invalid_argument("Board: capacity " + std::to_string(capacity) + " is negative");
    }
}

Board Board::FromColorLists(const std::vector<std::vector<int>>& lists, int capacity) {
    std::vector<Tube> tubes;
    tubes.reserve(lists.size());
    for (const auto& l : lists) tubes.emplace_back(l);
    return Board(std::move(tubes), capacity);
}

void Board::RequireIndex(int index) const {
    if (index < 0 || index >= TubeCount()) {
        throw std::out_of_range("Board: tube index " + std::to_string(index) + " outside 0.." +
                                std::to_string(TubeCount() - 1));
    }
}

const Tube& Board::At(int index) const {
    RequireIndex(index);
    return tubes_[static_cast<size_t>(index)];
}

std::vector<std::vector<int>> Board::ColorLists() const {
    std::vector<std::vector<int>> lists;
    lists.reserve(tubes_.size());
    for (const auto& t : tubes_) lists.push_back(t.Layers());
    return lists;
}

int Board::PourCount(int from, int to) const {
    RequireIndex(from);
    RequireIndex(to);
    // A tube cannot pour into itself: the game puts a tube back down when tapped twice.
    if (from == to) return 0;
    // The qualifier is needed because the member PourCount hides the free function of that name.
    return Rules::PourCount(tubes_[static_cast<size_t>(from)], tubes_[static_cast<size_t>(to)],
                            capacity_);
}

int Board::Pour(int from, int to) {
    // Throws for a bad index and stops a self-pour here, so the free Pour never gets one tube as
    // both source and target.
    if (PourCount(from, to) == 0) return 0;
    return Rules::Pour(tubes_[static_cast<size_t>(from)], tubes_[static_cast<size_t>(to)],
                       capacity_);
}

void Board::AddTube(Tube tube) {
    tubes_.push_back(std::move(tube));
}

void Board::Replace(int index, Tube tube) {
    RequireIndex(index);
    tubes_[static_cast<size_t>(index)] = std::move(tube);
}

bool Board::IsWon() const noexcept {
    // Three layers of one colour alone in a tube are not yet a win, while a board without tubes
    // counts as won.
    return std::all_of(tubes_.begin(), tubes_.end(),
                       [](const Tube& t) { return t.IsEmpty() || t.IsComplete(); });
}

std::string Board::StateString() const {
    std::string s;
    for (const auto& t : tubes_) s += t.StateString();
    return s;
}

std::vector<ColorCount> Board::ColorCounts() const {
    return Rules::ColorCounts(ColorLists());
}

}  // namespace Colvane::Rules
