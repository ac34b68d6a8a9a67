// Seeded random boards the tests and benchmarks share, so that a seed names the same board in
// both.
#pragma once

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "rules/Board.h"

namespace Support {

/// Colours 0..colors-1 four times each, shuffled over `colors` full tubes, then `empty` empty
/// tubes. Fisher-Yates with our own draws from std::mt19937, so the board does not depend on
/// the standard library's shuffle.
inline Colvane::Rules::Board RandomBoard(int colors, int empty, unsigned seed) {
    std::vector<int> layers;
    for (int c = 0; c < colors; ++c) layers.insert(layers.end(), 4, c);
    std::mt19937 rng(seed);
    for (std::size_t i = layers.size(); i > 1; --i) std::swap(layers[i - 1], layers[rng() % i]);
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(colors + empty));
    for (std::size_t i = 0; i < layers.size(); ++i) lists[i / 4].push_back(layers[i]);
    return Colvane::Rules::Board::FromColorLists(lists);
}

}  // namespace Support
