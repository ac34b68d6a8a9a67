// A compact set of fixed-width board keys (open addressing), giving each key a stable index
// so that searches can keep their per-state data in plain arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Colvane::Search {

class StateTable {
  public:
    /// Every key is `words` 64-bit words long.
    explicit StateTable(int words);

    /// Empties the table for keys of `words` words, keeping its memory for the next search.
    void Reset(int words);

    /// Index of the key, and whether it was added by this call.
    std::pair<std::uint32_t, bool> Insert(const std::uint64_t* key);
    const std::uint64_t* Key(std::uint32_t index) const {
        return &keys_[static_cast<std::size_t>(index) * static_cast<std::size_t>(words_)];
    }
    std::size_t Size() const noexcept { return count_; }
    int Words() const noexcept { return words_; }
    /// Memory the table holds.
    std::size_t Bytes() const noexcept;

  private:
    std::uint64_t Hash(const std::uint64_t* key) const noexcept;
    bool Equal(std::uint32_t index, const std::uint64_t* key) const noexcept;
    void Grow();

    int words_ = 1;
    std::vector<std::uint64_t> keys_;
    // Each slot holds the hash's upper half and index + 1; 0 marks a free slot.
    std::vector<std::uint64_t> slots_;
    std::vector<std::uint64_t> spare_;  // the next table while growing; kept for the next growth
    int bits_ = 0;                      // the slots are 2^bits_
    std::size_t count_ = 0;
};

}  // namespace Colvane::Search
