// How many positions a level can reach, counted exactly up to a cap: a measure of how much
// room a level gives to wander in. Positions that differ only in the order of their tubes
// count once.
#pragma once

#include <cstdint>

#include "rules/Board.h"

namespace Colvane::Levels {

class StateSpace {
  public:
    // min(positions reachable from `start` by legal pours, start included, cap). The count is
    // a property of the level: whichever order the positions are met in, the answer is the
    // same. Throws std::invalid_argument for a board it cannot pack (more than 62 colours or
    // more than 9 layers in a tube).
    static uint64_t Count(const Rules::Board& start, uint64_t cap);
};

}  // namespace Colvane::Levels
