// A breadth-first walk over packed positions: each tube one word (its layers bottom first as
// six-bit digits, colour + 1), a position its words sorted, so that tube order does not count.
// The answer is a count of a set, so neither the walk's order nor its shortcuts change it.
#include "levels/generator/StateSpace.h"

#include <algorithm>
#include <array>
#include <deque>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace Colvane::Levels {

namespace {

constexpr int kDigitBits = 6;
constexpr uint64_t kDigitMask = (uint64_t{1} << kDigitBits) - 1;
constexpr int kMaxLayers = 9;
constexpr int kMaxColours = 62;

int Layers(uint64_t tube) {
    int n = 0;
    while (tube >> (kDigitBits * n) & kDigitMask) ++n;
    return n;
}

uint64_t Digit(uint64_t tube, int at) {
    return tube >> (kDigitBits * at) & kDigitMask;
}

// A position: its tubes' words, sorted. The playfield holds at most 15 tubes.
constexpr std::size_t kMaxTubes = 16;
struct Position {
    std::array<uint64_t, kMaxTubes> tubes{};
    bool operator==(const Position&) const = default;
};

struct PositionHash {
    std::size_t operator()(const Position& p) const noexcept {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (uint64_t w : p.tubes) {
            h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return static_cast<std::size_t>(h ^ (h >> 33));
    }
};

Position Pack(const Rules::Board& board) {
    if (board.Capacity() > kMaxLayers) throw std::invalid_argument("StateSpace: tubes too tall");
    if (board.TubeCount() > static_cast<int>(kMaxTubes))
        throw std::invalid_argument("StateSpace: too many tubes");
    std::vector<int> colours;
    Position position;
    std::size_t next = 0;
    for (const Rules::Tube& tube : board.Tubes()) {
        if (tube.Count() > kMaxLayers) throw std::invalid_argument("StateSpace: tube too tall");
        uint64_t word = 0;
        for (int i = 0; i < tube.Count(); ++i) {
            const int c = tube.Layers()[static_cast<std::size_t>(i)];
            auto at = std::find(colours.begin(), colours.end(), c);
            if (at == colours.end()) {
                if (static_cast<int>(colours.size()) == kMaxColours)
                    throw std::invalid_argument("StateSpace: too many colours");
                at = colours.insert(colours.end(), c);
            }
            word |= static_cast<uint64_t>(at - colours.begin() + 1) << (kDigitBits * i);
        }
        position.tubes[next++] = word;
    }
    // Unused places stay empty tubes that can never be poured into: see Count.
    std::sort(position.tubes.begin(), position.tubes.begin() + static_cast<std::ptrdiff_t>(next));
    return position;
}

// The pour rule on packed tubes; false when it is refused.
bool Pour(uint64_t& from, uint64_t& to, int capacity) {
    const int n = Layers(from);
    const int m = Layers(to);
    if (n == 0 || m >= capacity) return false;
    const uint64_t top = Digit(from, n - 1);
    if (m > 0 && Digit(to, m - 1) != top) return false;
    int run = 1;
    while (run < n && Digit(from, n - 1 - run) == top) ++run;
    const int moved = std::min(run, capacity - m);
    for (int i = 0; i < moved; ++i) {
        from &= ~(kDigitMask << (kDigitBits * (n - 1 - i)));
        to |= top << (kDigitBits * (m + i));
    }
    return true;
}

// Tubes that hold the same (the empty ones, mostly) give the same positions as source or
// target, so only the first of a run of equal words is tried in either role.
bool Repeats(const Position& p, std::size_t i, std::size_t other) {
    if (i == 0) return false;
    if (i - 1 != other) return p.tubes[i - 1] == p.tubes[i];
    return i >= 2 && p.tubes[i - 2] == p.tubes[i];
}

}  // namespace

uint64_t StateSpace::Count(const Rules::Board& start, uint64_t cap) {
    const int capacity = start.Capacity();
    const auto n = static_cast<std::size_t>(start.TubeCount());
    const Position first = Pack(start);
    std::unordered_set<Position, PositionHash> seen{first};
    std::deque<Position> open{first};
    while (!open.empty() && seen.size() < cap) {
        const Position position = open.front();
        open.pop_front();
        for (std::size_t f = 0; f < n; ++f) {
            if (Repeats(position, f, n)) continue;
            for (std::size_t t = 0; t < n; ++t) {
                if (t == f || Repeats(position, t, f)) continue;
                Position next = position;
                if (!Pour(next.tubes[f], next.tubes[t], capacity)) continue;
                std::sort(next.tubes.begin(), next.tubes.begin() + static_cast<std::ptrdiff_t>(n));
                if (seen.insert(next).second) open.push_back(next);
                if (seen.size() >= cap) return cap;
            }
        }
    }
    return std::min<uint64_t>(seen.size(), cap);
}

}  // namespace Colvane::Levels
