// The seeded deal: the draws are fixed here once, since benchmark figures and exported deals
// name boards by their seed.
#include "rules/RandomDeal.h"

#include <cstddef>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Colvane::Rules {

Board RandomDeal(int colors, int empty, unsigned seed) {
    if (colors < 0 || empty < 0) throw std::invalid_argument("RandomDeal: negative tube count");
    std::vector<int> layers;
    for (int c = 0; c < colors; ++c) layers.insert(layers.end(), kFullTube, c);
    std::mt19937 rng(seed);
    for (std::size_t i = layers.size(); i > 1; --i) std::swap(layers[i - 1], layers[rng() % i]);
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(colors + empty));
    for (std::size_t i = 0; i < layers.size(); ++i) lists[i / kFullTube].push_back(layers[i]);
    return Board::FromColorLists(lists);
}

}  // namespace Colvane::Rules
