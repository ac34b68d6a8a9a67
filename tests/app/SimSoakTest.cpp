// Soak: the first 200 shipped levels, each played for 300 s of game time by seeded random
// taps (with the odd miss, undo and added tube) and random waits. After every frame each
// colour's count must equal the level's (a random tap may press the win screen's next button:
// from then on the new level's); once settled no tube may be left busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "SimTables.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "levels/DataManager.h"
#include "platform/engine/base/Random.h"

namespace {

using Brimly::Sim::Button;
using Brimly::Sim::Simulator;

constexpr int kLevels = 200;
constexpr int kShards = 10;
constexpr double kPlaySeconds = 300.0;

// Colour counts read straight off the tubes, cheap enough to run after every frame. Ids
// beyond the array count under its last entry (the shipped palette is far smaller).
using Counts = std::array<int, 64>;
void CountColours(const Simulator& sim, Counts& counts) {
    counts.fill(0);
    for (const auto& tube : sim.gameplay().collections)
        for (int id : tube->RulesTube().Layers())
            ++counts[static_cast<std::size_t>(std::min(id, 63))];
}

void Soak(int level) {
    SCOPED_TRACE("level index " + std::to_string(level));
    auto sim = Brimly::SimTables::Start(level, {}, level);
    ASSERT_TRUE(sim);

    Counts expected{}, counts{};
    CountColours(*sim, expected);
    int badFrames = 0;
    int playing = DataManager::Instance()->userData.CurrentLevel;
    sim->OnFrame([&] {
        if (const int now = DataManager::Instance()->userData.CurrentLevel; now != playing) {
            playing = now;
            CountColours(*sim, expected);
        }
        CountColours(*sim, counts);
        if (counts != expected && ++badFrames == 1)
            ADD_FAILURE() << "colour counts changed at t=" << sim->time();
    });

    RandomGenerator random(static_cast<std::uint64_t>(level) + 1);
    const double end = sim->time() + kPlaySeconds;
    while (sim->time() < end && badFrames == 0) {
        const int roll = random.Range(0, 100);
        if (roll < 2) {
            sim->Press(Button::Undo);
        } else if (roll < 3) {
            sim->Press(Button::AddTube);
        } else if (roll < 6) {
            sim->TapXY(random.Range(0.0f, 1080.0f), random.Range(0.0f, 1920.0f));
        } else {
            sim->Tap(random.Range(0, sim->TubeCount()));
        }
        // Mostly quick taps, so that pours overlap; now and then a longer pause.
        const int wait = random.Range(0, 100) < 80 ? random.Range(0, 20) : random.Range(0, 240);
        for (int i = 0; i < wait; ++i) sim->StepFrame();
    }
    ASSERT_EQ(badFrames, 0);
    if (sim->Selected() >= 0) sim->Tap(sim->Selected());  // put the lifted tube down
    ASSERT_TRUE(sim->Settle());
    // Still lifted only where the first level's tutorial refuses that tap, or the level was won
    // with a tube in the air (taps are ignored then).
    const int selected = sim->Selected();
    const auto state = sim->State();
    for (int i = 0; i < sim->TubeCount(); ++i) {
        if (i == selected) continue;
        EXPECT_FALSE(state.Get("busy").At(static_cast<std::size_t>(i)).ToBool()) << "tube " << i;
    }
    EXPECT_TRUE(state.GetBool("canAction", false));
}

class SimSoak : public testing::TestWithParam<int> {};

TEST_P(SimSoak, RandomPlayKeepsEveryColourAndSettles) {
    for (int level = GetParam(); level < kLevels; level += kShards) Soak(level);
}

INSTANTIATE_TEST_SUITE_P(Shards, SimSoak, testing::Range(0, kShards));

}  // namespace
