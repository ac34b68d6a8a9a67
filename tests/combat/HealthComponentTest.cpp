// Tests of HealthComponent: capped, rounded-down writes that notify twice; the fraction left.
#include <gtest/gtest.h>

#include <vector>

#include "combat/HealthComponent.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace Game::Combat {
namespace {

// Checks what a health component stores on a write and what its listener sees on the way. Each
// write case sets a maximum of 10, attaches a listener that reads the component back, writes one
// value, and compares both the readings and the final value. The other tests cover the fraction, a
// lowered maximum and writes with no listener.
struct WriteCase {
    float written;
    std::vector<float> seen;
    float stored;
};

class HealthWriteTest : public ::testing::TestWithParam<WriteCase> {
  protected:
    Engine engine;
};

TEST_P(HealthWriteTest, NotifiesRawThenWholeValue) {
    auto* health = GameObject::Create("h")->AddComponent<HealthComponent>();
    health->MaxHealth(10.0f);
    std::vector<float> seen;
    // Reading the component inside the callback captures the value stored at each notification:
    // first capped, then rounded down.
    health->OnHealthChanged([&seen](IHealthComponent* h) { seen.push_back(h->CurrentHealth()); });
    health->CurrentHealth(GetParam().written);
    EXPECT_EQ(seen, GetParam().seen);
    EXPECT_EQ(health->CurrentHealth(), GetParam().stored);
}

// Rounding goes towards negative infinity, so -0.5 becomes -1, and nothing stops health at zero. A
// write of 10 notifies twice even though rounding changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, HealthWriteTest,
                         ::testing::Values(WriteCase{7.6f, {7.6f, 7.0f}, 7.0f},
                                           WriteCase{15.0f, {10.0f, 10.0f}, 10.0f},
                                           WriteCase{10.0f, {10.0f, 10.0f}, 10.0f},
                                           WriteCase{-0.5f, {-0.5f, -1.0f}, -1.0f}));

class HealthTest : public ::testing::Test {
  protected:
    Engine engine;
    HealthComponent* health = GameObject::Create("h")->AddComponent<HealthComponent>();
};

TEST_F(HealthTest, PercentIsAFraction) {
    health->MaxHealth(20.0f);
    health->CurrentHealth(5.0f);
    EXPECT_FLOAT_EQ(health->Percent(), 0.25f);
}

TEST_F(HealthTest, MaxHealthRoundsDownQuietlyAndKeepsCurrent) {
    health->MaxHealth(10.0f);
    health->CurrentHealth(8.0f);
    int calls = 0;
    health->OnHealthChanged([&calls](IHealthComponent*) { ++calls; });
    health->MaxHealth(4.9f);
    EXPECT_EQ(health->MaxHealth(), 4.0f);
    // Lowering the maximum does not cap the current value, so health can stand above its maximum:
    // 8 against 4 here.
    EXPECT_EQ(health->CurrentHealth(), 8.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(HealthTest, WritesWithoutListenerStillCapAndRound) {
    health->MaxHealth(3.0f);
    health->CurrentHealth(2.9f);
    EXPECT_EQ(health->CurrentHealth(), 2.0f);
    EXPECT_FALSE(static_cast<bool>(health->OnHealthChanged()));
}

}  // namespace
}  // namespace Game::Combat
