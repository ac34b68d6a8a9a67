// Stuck detection's memory over one level, as a value beside the rules: for every board state
// met, the states one legal pour leads to that the player has not yet moved on to. States are
// told apart by their hash alone (Board::StateHash), so two that collide count as one.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "rules/Board.h"

namespace Colvane::Rules {

class SuccessorMap {
  public:
    /// Records `board` and answers whether it still has an open successor. A board met for the
    /// first time gets every distinct state a legal pour leads to. Then, after a pour
    /// (`loadLast` false), the move from the previous board to this one is struck out; after an
    /// undo (`loadLast` true), the state the undo left is reopened on this board instead. The
    /// answer is counted before either, so neither changes it.
    bool Check(const Board& board, bool loadLast);
    /// Forgets every state (a new level). The last board's hash stays: the game keeps it
    /// across levels, and it names no state of the new one.
    void Clear() noexcept { open_.clear(); }

    bool Contains(int hash) const { return open_.count(hash) > 0; }
    /// The open successors of a state met. Throws std::out_of_range for one not met.
    const std::vector<int>& At(int hash) const;
    /// The hash of the board the previous check looked at; 0 before any.
    int LastHash() const noexcept { return lastHash_; }
    /// States met since the last Clear.
    std::size_t Size() const noexcept { return open_.size(); }

  private:
    static std::vector<int> Successors(const Board& board);

    std::unordered_map<int, std::vector<int>> open_;
    int lastHash_ = 0;
};

}  // namespace Colvane::Rules
