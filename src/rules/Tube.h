// One tube of the puzzle as a plain value: its layers, the pour rule and the completion test.
// The tube component, stuck detection, the solver and the level tool all use this, so the rule
// is written once.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace Colvane::Rules {

/// A layer's colour id is a non-negative int; this marks "no colour" (an empty tube's top).
inline constexpr int kNoColor = -1;
/// The room a tube has unless the game's setting says otherwise.
inline constexpr int kDefaultCapacity = 4;
/// Completion and the state string count four layers whatever the capacity is.
inline constexpr int kFullTube = 4;

/// Colour ids from the bottom layer to the top one. Capacity is not part of the value: the
/// room checks take it as a parameter because it belongs to the shared game setting.
class Tube {
  public:
    Tube() = default;
    /// Throws std::invalid_argument when an id is negative.
    explicit Tube(std::vector<int> layers);
    Tube(std::initializer_list<int> layers);

    const std::vector<int>& Layers() const noexcept { return layers_; }
    int Count() const noexcept { return static_cast<int>(layers_.size()); }
    bool IsEmpty() const noexcept { return layers_.empty(); }

    /// Top colour id, kNoColor when empty.
    int TopColor() const noexcept;
    /// Number of consecutive layers from the top that share the top colour; 0 when empty.
    int TopRun() const noexcept;
    /// capacity - Count(); negative when the tube holds more than the capacity.
    int Room(int capacity = kDefaultCapacity) const noexcept { return capacity - Count(); }
    /// True when one more layer fits.
    bool HasRoom(int capacity = kDefaultCapacity) const noexcept { return Count() < capacity; }
    /// All layers hold one id; true for an empty tube.
    bool IsSameColor() const noexcept;
    /// Exactly four layers of one colour.
    bool IsComplete() const noexcept;
    /// Whether this tube's top may flow onto `to`: false when this is empty, true when `to` is
    /// empty, otherwise whether the tops match. Room is not considered here.
    bool IsSameTopColor(const Tube& to) const noexcept;

    /// Ids from the top layer down in decimal, then one "_" per slot short of four.
    std::string StateString() const;

    /// Adds a layer on top without a room check (building a level may exceed a small capacity).
    /// Throws std::invalid_argument when the id is negative.
    void Push(int color);
    /// Takes up to n layers off the top.
    void Pop(int n);
    /// A copy with up to n layers taken off the top.
    Tube Popped(int n) const;
    /// A copy with `color` added n times, each only while the copy is below `capacity`.
    Tube Pushed(int color, int n, int capacity = kDefaultCapacity) const;

    bool operator==(const Tube&) const = default;

  private:
    std::vector<int> layers_;
};

/// The pour rule: layers that a pour from `from` into `to` moves, 0 when it is refused. Refused
/// when `from` is empty, `to` has no room, or `to` is not empty and shows another top colour.
/// Otherwise the whole top run moves if it fits, else as many layers as fit.
int PourCount(const Tube& from, const Tube& to, int capacity = kDefaultCapacity) noexcept;

/// Carries out the pour rule; returns the layers moved, 0 (nothing changed) when refused.
int Pour(Tube& from, Tube& to, int capacity = kDefaultCapacity);

}  // namespace Colvane::Rules
