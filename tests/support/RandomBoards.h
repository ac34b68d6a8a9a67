// Seeded random boards the tests and benchmarks share, so that a seed names the same board in
// both (and in the deals `brimly-levels deals` exports).
#pragma once

#include "rules/Board.h"
#include "rules/RandomDeal.h"

namespace Brimly::Support {

inline Colvane::Rules::Board RandomBoard(int colors, int empty, unsigned seed) {
    return Colvane::Rules::RandomDeal(colors, empty, seed);
}

}  // namespace Brimly::Support
