// The generator's own random numbers: a fixed algorithm (SplitMix64), so that a seed gives the
// same table on every compiler and standard library.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace Colvane::Levels {

class LevelRandom {
  public:
    explicit LevelRandom(uint64_t seed) : state_(seed) {}
    // A stream of its own for each tuple, e.g. (seed, level, attempt).
    static LevelRandom For(std::initializer_list<uint64_t> parts);

    uint64_t Next();
    // Uniform in [0, bound) without modulo bias; bound must be positive.
    uint32_t Below(uint32_t bound);

  private:
    uint64_t state_;
};

}  // namespace Colvane::Levels
