// Random: PCG32 with integer-only arithmetic for ranges, so results never depend on the library.
#include "platform/engine/base/Random.h"

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
}  // namespace

void RandomGenerator::Seed(std::uint64_t seed, std::uint64_t stream) {
    // PCG's reference seeding: step once, add the seed, step again.
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomGenerator::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely: drop the top part that does not fill a span.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
    std::uint32_t r;
    do {
        r = NextUInt();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(min) + (r % span));
}

float RandomGenerator::Value() {
    return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

float RandomGenerator::Range(float min, float maxInclusive) {
    const double t = static_cast<double>(NextUInt()) / 4294967295.0;
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(maxInclusive) - min) * t);
}

void Random::InitState(int seed) {
    Shared().Seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
}

RandomGenerator& Random::Shared() {
    static RandomGenerator shared;
    return shared;
}
