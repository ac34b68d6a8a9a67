// Random: the shared random generator of the game, and RandomGenerator, an independent stream
// for code that needs its own (tests, the solver, particle effects). The same seed gives the
// same numbers on every platform and standard library.
#pragma once

#include <cstdint>

// PCG32 (64-bit state, 32-bit output, XSH-RR): small, fast, and the same everywhere.
class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint64_t seed = kDefaultSeed,
                             std::uint64_t stream = kDefaultStream) {
        Seed(seed, stream);
    }

    // Streams with different numbers are independent sequences for the same seed.
    void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    std::uint32_t NextUInt();
    // Integer in [min, maxExclusive); min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Float in [min, maxInclusive]; either end may come out. With min > max the result lies
    // between them all the same.
    float Range(float min, float maxInclusive);
    // Float in [0, 1], both ends included.
    float Value();

    static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
    static constexpr std::uint64_t kDefaultStream = 721347520444481703ULL;

  private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

// The process-wide generator, used from the frame thread only. It starts from a fixed seed, so
// tests that do not seed it still repeat; the program seeds it from the clock at start-up.
class Random {
  public:
    static void InitState(int seed);
    static int Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
    static float Range(float min, float maxInclusive) { return Shared().Range(min, maxInclusive); }
    static float value() { return Shared().Value(); }
    static RandomGenerator& Shared();
};
