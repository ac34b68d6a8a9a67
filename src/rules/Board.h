// A whole level's tubes as one copyable value: pours by index, the won test, the board state
// string with its hash, and colour counts. Tube order is the level's slot order and is never
// changed here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/Tube.h"

namespace Colvane::Rules {

struct ColorCount {
    int color = kNoColor;
    int count = 0;
    bool operator==(const ColorCount&) const = default;
};

/// The hash stuck detection keys board states by: FNV-1a over the state string in 32 bits, so
/// equal strings give equal hashes on every platform.
int HashState(std::string_view state) noexcept;

/// How often each colour occurs in lists of layers, in the order first met (list order, each
/// bottom to top). Any id counts, negative ones included.
std::vector<ColorCount> ColorCounts(const std::vector<std::vector<int>>& lists);

class Board {
  public:
    Board() = default;
    /// Throws std::invalid_argument when capacity is negative.
    explicit Board(std::vector<Tube> tubes, int capacity = kDefaultCapacity);
    /// One list per tube, each bottom layer first (the level table's shape).
    static Board FromColorLists(const std::vector<std::vector<int>>& lists,
                                int capacity = kDefaultCapacity);

    int Capacity() const noexcept { return capacity_; }
    int TubeCount() const noexcept { return static_cast<int>(tubes_.size()); }
    const std::vector<Tube>& Tubes() const noexcept { return tubes_; }
    /// Throws std::out_of_range for a bad index.
    const Tube& At(int index) const;
    std::vector<std::vector<int>> ColorLists() const;

    /// Layers a pour from tube `from` into tube `to` would move; 0 when the rule refuses it or
    /// when both are the same tube. Throws std::out_of_range for a bad index.
    int PourCount(int from, int to) const;
    bool CanPour(int from, int to) const { return PourCount(from, to) > 0; }
    /// Carries the pour out; returns the layers moved, 0 (board unchanged) when refused.
    int Pour(int from, int to);
    /// Appends an empty tube (or the given one) after the others.
    void AddTube(Tube tube = {});
    /// Puts `tube` in the place of tube `index`: one layer moved by an animation that moves them
    /// one at a time, or a tube emptied. Throws std::out_of_range for a bad index.
    void Replace(int index, Tube tube);

    /// Every tube is empty or complete.
    bool IsWon() const noexcept;
    /// The tubes' state strings joined in order, with no separator.
    std::string StateString() const;
    /// HashState of StateString().
    int StateHash() const { return HashState(StateString()); }
    /// How often each colour occurs, in the order first met (tube order, bottom to top).
    std::vector<ColorCount> ColorCounts() const;

    bool operator==(const Board&) const = default;

  private:
    void RequireIndex(int index) const;

    std::vector<Tube> tubes_;
    int capacity_ = kDefaultCapacity;
};

}  // namespace Colvane::Rules
