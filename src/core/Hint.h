// The hint: the first pour of a shortest way to win the board as it stands. The solver gets a
// fixed budget of states, so the answer is the same on every machine and fits in a frame; past
// the budget the first pour of the fast search's way stands in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rules/Board.h"

namespace Colvane::Gameplay {

struct HintAnswer {
    // A pour to make: tap `from`, then `to` (the board's tube order).
    bool found = false;
    int from = -1;
    int to = -1;
    // The pour starts a proven shortest solution (false: the fast search's, past the budget).
    bool shortest = false;
    // Why there is no pour, when there is none.
    std::string why;
};

class Hint {
  public:
    // States per search phase: at most about 5 ms on a desktop (bench/README.md), so within a
    // phone's frame. On the way a player following hints takes through the shipped table, one or
    // two of 3,024 positions need more and get the fast search's pour.
    static constexpr std::uint64_t kNodeBudget = 5'000;

    // `canLift` (when given) says which tubes may be tapped first now, as the first level's
    // tutorial allows only one: the hint is then the first pour of a shortest way among the
    // pours from those tubes.
    // Why no pour can win the board, or empty when it is not sorted yet. A sorted board the game
    // has not called won came so from the table (the win check follows a pour), with its full
    // tubes corked: no liquid at all, or sorted from the start. The caller knows whether the
    // game has called it won.
    static std::string WhyUnwinnable(const Rules::Board& board);

    // A sorted board gets WhyUnwinnable's reason.
    static HintAnswer For(const Rules::Board& board, std::uint64_t maxNodes = kNodeBudget,
                          const std::function<bool(int)>& canLift = {});
};

}  // namespace Colvane::Gameplay
