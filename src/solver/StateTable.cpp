// Open-addressing key table for the solver's searches.
#include "solver/StateTable.h"

#include <algorithm>
#include <stdexcept>

namespace Colvane::Search {

namespace {
constexpr std::size_t kInitialSlots = 1u << 10;
}

StateTable::StateTable(int words) : words_(words), slots_(kInitialSlots, 0) {
    if (words < 1) throw std::invalid_argument("StateTable: keys need at least one word");
    mask_ = slots_.size() - 1;
}

std::uint64_t StateTable::Hash(const std::uint64_t* key) const noexcept {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    for (int i = 0; i < words_; ++i) {
        h ^= key[i];
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 29);
}

bool StateTable::Equal(std::uint32_t index, const std::uint64_t* key) const noexcept {
    return std::equal(key, key + words_, Key(index));
}

std::pair<std::uint32_t, bool> StateTable::Insert(const std::uint64_t* key) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::uint64_t h = Hash(key);
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
        const std::uint64_t slot = slots_[s];
        if (slot == 0) {
            if (count_ >= 0xFFFFFFFEull) throw std::length_error("StateTable: too many states");
            const auto index = static_cast<std::uint32_t>(count_++);
            keys_.insert(keys_.end(), key, key + words_);
            slots_[s] = tag | (static_cast<std::uint64_t>(index) + 1);
            return {index, true};
        }
        if ((slot & 0xFFFFFFFF00000000ull) == tag) {
            const auto index = static_cast<std::uint32_t>((slot & 0xFFFFFFFFull) - 1);
            if (Equal(index, key)) return {index, false};
        }
    }
}

void StateTable::Grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        const auto index = static_cast<std::uint32_t>((slot & 0xFFFFFFFFull) - 1);
        std::size_t s = Hash(Key(index)) & mask_;
        while (slots_[s] != 0) s = (s + 1) & mask_;
        slots_[s] = slot;
    }
}

}  // namespace Colvane::Search
