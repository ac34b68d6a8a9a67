// Open-addressing key table for the solver's searches.
#include "solver/StateTable.h"

#include <algorithm>
#include <stdexcept>

namespace Colvane::Search {

namespace {
constexpr int kFirstSlotBits = 10;
}

StateTable::StateTable(int words) {
    Reset(words);
}

void StateTable::Reset(int words) {
    if (words < 1) throw std::invalid_argument("StateTable: keys need at least one word");
    words_ = words;
    count_ = 0;
    keys_.clear();
    // Back to 1024 slots, so a small search after a large one clears only those; the vectors keep
    // their capacity.
    bits_ = kFirstSlotBits;
    slots_.assign(std::size_t{1} << bits_, 0);
}

std::size_t StateTable::Bytes() const noexcept {
    return (keys_.capacity() + slots_.capacity() + spare_.capacity()) * sizeof(std::uint64_t);
}

std::uint64_t StateTable::Hash(const std::uint64_t* key) const noexcept {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (int i = 0; i < words_; ++i) {
        h ^= key[i];
        h *= 0x9E3779B97F4A7C15ull;
        // A multiplication carries bits only upward, so the high half is folded down before the
        // next word goes in.
        h ^= h >> 32;
    }
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 29);
}

bool StateTable::Equal(std::uint32_t index, const std::uint64_t* key) const noexcept {
    return std::equal(key, key + words_, Key(index));
}

std::pair<std::uint32_t, bool> StateTable::Insert(const std::uint64_t* key) {
    // At least half the slots stay free, which is what ends the probe loop below. With 1024 slots
    // the call made at 512 keys grows first (513 * 2 > 1024), even if its key turns out to be
    // present.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::uint64_t h = Hash(key);
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = static_cast<std::size_t>(h >> (64 - bits_));; s = (s + 1) & mask) {
        const std::uint64_t slot = slots_[s];
        if (slot == 0) {
            // The last index given is 0xFFFFFFFD, so index + 1 fits the slot's low half and
            // UINT32_MAX stays free as the searches' "none".
            if (count_ >= 0xFFFFFFFEull) throw std::length_error("StateTable: too many states");
            const auto index = static_cast<std::uint32_t>(count_++);
            // May move the key storage, so pointers from Key() do not outlast an insertion.
            keys_.insert(keys_.end(), key, key + words_);
            slots_[s] = tag | (static_cast<std::uint64_t>(index) + 1);
            return {index, true};
        }
        if ((slot & 0xFFFFFFFF00000000ull) == tag) {
            const auto index = static_cast<std::uint32_t>((slot & 0xFFFFFFFFull) - 1);
            // Different keys can share a tag, so only the full comparison decides.
            if (Equal(index, key)) return {index, false};
        }
    }
}

// A slot's place is the top bits of its hash, and the tag in the slot is the hash's top half,
// so the slots move to the doubled table without reading a key.
void StateTable::Grow() {
    ++bits_;
    spare_.assign(std::size_t{1} << bits_, 0);
    const std::size_t mask = spare_.size() - 1;
    for (std::uint64_t slot : slots_) {
        if (slot == 0) continue;
        std::size_t s = static_cast<std::size_t>(slot >> (64 - bits_));
        while (spare_[s] != 0) s = (s + 1) & mask;
        // The stored keys are distinct, so any free slot will do without comparing.
        spare_[s] = slot;
    }
    slots_.swap(spare_);
}

}  // namespace Colvane::Search
