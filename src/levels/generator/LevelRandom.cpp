// SplitMix64 and an unbiased bounded draw on top of it.
#include "levels/generator/LevelRandom.h"

namespace Colvane::Levels {

LevelRandom LevelRandom::For(std::initializer_list<uint64_t> parts) {
    LevelRandom mix(0x6272696d6c79ULL);
    uint64_t state = mix.Next();
    for (uint64_t part : parts) {
        LevelRandom step(state ^ part);
        state = step.Next() + 0x9e3779b97f4a7c15ULL * (part + 1);
    }
    return LevelRandom(state);
}

uint64_t LevelRandom::Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint32_t LevelRandom::Below(uint32_t bound) {
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do x = Next();
    while (x >= limit);
    return static_cast<uint32_t>(x % bound);
}

}  // namespace Colvane::Levels
