// Seeded random deals: the boards the tests, the benchmarks and the level tool's exported deals
// share, so that a seed names the same board in all of them.
#pragma once

#include "rules/Board.h"

namespace Colvane::Rules {

/// Colours 0..colors-1 four times each, shuffled over `colors` full tubes, then `empty` empty
/// tubes. Fisher-Yates with our own draws from std::mt19937, so the board does not depend on
/// the standard library's shuffle. Throws std::invalid_argument for a negative count.
Board RandomDeal(int colors, int empty, unsigned seed);

}  // namespace Colvane::Rules
