// Tests of StatsComponent and Stats: base values, modifiers that expire, recomputation.
#include <gtest/gtest.h>

#include "combat/StatsComponent.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace Game::Combat {
namespace {

class StatsTest : public ::testing::Test {
  protected:
    float Value(const std::string& name) const { return stats->stats.at(name)._BaseValue(); }

    Engine engine;
    StatsComponent* stats = GameObject::Create("s")->AddComponent<StatsComponent>();
};

TEST_F(StatsTest, TimedModifiersExpireOnceBelowZero) {
    stats->SetStats("atk", 5.0f);
    stats->AddModifier("atk", 2.0f, 1.0f);
    stats->AddModifier("atk", 3.0f, 2.0f);
    EXPECT_EQ(Value("atk"), 10.0f);
    const float expected[] = {10, 10, 8, 8, 5};  // after 0.5, 1, 1.5, 2 and 2.5 seconds
    for (float value : expected) {
        stats->UpdateComponent(0.5f);
        EXPECT_EQ(Value("atk"), value);
    }
    EXPECT_TRUE(stats->stats.at("atk")._modifiers.empty());
}

TEST_F(StatsTest, SetStatsResetsValueButKeepsModifiersListed) {
    stats->SetStats("hp", 5.0f);
    stats->AddModifier("hp", 2.0f, 10.0f);
    stats->SetStats("hp", 7.0f);
    EXPECT_EQ(Value("hp"), 7.0f);  // the modifier is not counted again yet
    ASSERT_EQ(stats->stats.at("hp")._modifiers.size(), 1u);
    stats->stats.at("hp").UpdateValueAfterAddModifier();
    EXPECT_EQ(Value("hp"), 9.0f);
}

TEST_F(StatsTest, ModifierOnANewNameStartsFromZero) {
    stats->AddModifier("speed", 1.5f, 1.0f);
    EXPECT_EQ(Value("speed"), 1.5f);
    stats->UpdateComponent(1.25f);
    EXPECT_EQ(Value("speed"), 0.0f);
}

TEST_F(StatsTest, BaseValueWriteSetsValueAndBase) {
    Stats s(4.0f);
    s.AddModifier(1.0f, 1.0f);
    s._BaseValue(2.0f);
    EXPECT_EQ(s._BaseValue(), 2.0f);
    s.UpdateModifier(2.0f);  // the modifier goes and the value is summed from the new base
    EXPECT_EQ(s._BaseValue(), 2.0f);
}

}  // namespace
}  // namespace Game::Combat
