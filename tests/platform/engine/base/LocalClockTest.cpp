// Tests of the wall clock: the fake answers in its place, local times go both ways, and the
// texts written into records and logs.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/base/LocalClock.h"

namespace {

// The first test puts a scoped fake in place of the system time; the others convert fixed inputs
// and need no clock. Local conversions are checked against each other, not against a fixed number,
// so no time zone is assumed.
constexpr std::int64_t k2026 = 1767225600;  // 2026-01-01T00:00:00Z

TEST(LocalClock, FakeAnswersInsteadOfTheSystemUntilItGoes) {
    {
        LocalClock::Fake fake(k2026);
        EXPECT_EQ(LocalClock::Now(), k2026);
        EXPECT_EQ(LocalClock::NowMilliseconds(), k2026 * 1000);
        fake.Advance(90);
        EXPECT_EQ(LocalClock::Now(), k2026 + 90);
        fake.Set(5);
        EXPECT_EQ(LocalClock::Now(), 5);
        EXPECT_THROW(LocalClock::Fake second(1), std::logic_error);
    }
    // The inner scope has destroyed the fake, so this reads the machine's own clock, which must be
    // past the start of 2026.
    EXPECT_GT(LocalClock::Now(), k2026);
}

TEST(LocalClock, LocalTimesGoBothWays) {
    const LocalClock::DateTime t{2027, 1, 15, 9, 30, 20};
    const std::int64_t unix = LocalClock::FromLocal(t);
    EXPECT_EQ(LocalClock::Local(unix), t);
    EXPECT_EQ(LocalClock::Local(unix + 1800).hour, 10);
}

struct UtcCase {
    std::int64_t millis;
    const char* text;
};

class UtcTexts : public ::testing::TestWithParam<UtcCase> {};

TEST_P(UtcTexts, WrittenWithMillisecondsAndZ) {
    EXPECT_EQ(LocalClock::UtcText(GetParam().millis), GetParam().text);
}

// -1 has to round down to the previous second with 999 milliseconds left; plain integer division
// would give second 0 and remainder -1.
INSTANTIATE_TEST_SUITE_P(Times, UtcTexts,
                         ::testing::Values(UtcCase{0, "1970-01-01T00:00:00.000Z"},
                                           UtcCase{k2026 * 1000 + 250, "2026-01-01T00:00:00.250Z"},
                                           UtcCase{-1, "1969-12-31T23:59:59.999Z"}));

TEST(LocalClock, TextIsIsoWithoutZone) {
    EXPECT_EQ(LocalClock::Text({2026, 12, 24, 10, 0, 30}), "2026-12-24T10:00:30");
}

}  // namespace
