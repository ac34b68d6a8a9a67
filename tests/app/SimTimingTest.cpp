// Pour timings as a player sees them through `tap`: from the pour tap to the win check (the
// moment the poured-from tube lands and stops being busy), with the default tube setting.
#include <gtest/gtest.h>

#include "SimTables.h"
#include "app/sim/Simulator.h"

namespace {

using Brimly::Sim::Simulator;

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<Simulator> Start(const Brimly::SimTables::Level& level) {
    return Brimly::SimTables::Start(Brimly::SimTables::kFirstFreeLevel,
                                    Brimly::SimTables::FreeLevel(level));
}

using Brimly::SimTables::Busy;

// Steps until `done` holds (at most 20 s); answers the game time of that frame.
template <class F>
double Until(Simulator& sim, F done) {
    for (int i = 0; i < 60 * 20 && !done(); ++i) sim.StepFrame();
    EXPECT_TRUE(done());
    return sim.time();
}

// The poured-from tube stays busy until just after the win check.
double UntilLanded(Simulator& sim, int source) {
    return Until(sim, [&] { return !Busy(sim, source); });
}

TEST(SimTiming, OneLayerPourReachesItsWinCheckAfter2_05Seconds) {
    auto sim = Start({{1, 1, 1}, {1}, {}});
    ASSERT_TRUE(sim);
    sim->Tap(1);
    ASSERT_TRUE(sim->Settle());  // the lift is over
    sim->Tap(0);
    const double pour = sim->pressTime();
    bool wonEarly = false;
    sim->OnFrame([&] { wonEarly |= sim->Won() && sim->State().Get("busy").At(1).ToBool(); });
    const double landed = UntilLanded(*sim, 1);
    EXPECT_NEAR(landed - pour, 2.05, kFrame + 1e-9);
    EXPECT_TRUE(sim->Won());
    EXPECT_FALSE(wonEarly);  // the win is decided by that check, not before it
    EXPECT_EQ(sim->Tubes(), (std::vector<std::vector<int>>{{1, 1, 1, 1}, {}, {}}));
}

TEST(SimTiming, FourLayerPourReachesItsWinCheckAfter5_05Seconds) {
    // A tube that a pour has just filled is not yet marked complete (that waits for the win
    // check), so it can be lifted and poured whole: four layers at once.
    auto sim = Start({{1, 1, 1}, {1}, {}});
    ASSERT_TRUE(sim);
    sim->Tap(1);
    sim->Tap(0);
    // The target's last layer is in.
    Until(*sim, [&] { return sim->Tubes()[0].size() == 4 && !Busy(*sim, 0); });
    ASSERT_FALSE(sim->Won());
    sim->Tap(0);
    sim->Tap(2);
    const double pour = sim->pressTime();
    const double landed = UntilLanded(*sim, 0);
    EXPECT_NEAR(landed - pour, 5.05, kFrame + 1e-9);
    EXPECT_EQ(sim->Tubes(), (std::vector<std::vector<int>>{{}, {}, {1, 1, 1, 1}}));
    EXPECT_TRUE(sim->Won());
}

TEST(SimTiming, WaitAdvancesWholeFramesOfGameTime) {
    auto sim = Start({{1, 1, 1}, {1}, {}});
    ASSERT_TRUE(sim);
    const double start = sim->time();
    sim->Wait(0.5);
    EXPECT_NEAR(sim->time() - start, 0.5, 1e-9);
    sim->Wait(0.01);  // rounds up to one frame
    EXPECT_NEAR(sim->time() - start, 0.5 + kFrame, 1e-9);
    sim->Tap(1);
    EXPECT_NEAR(sim->time() - start, 0.5 + 3 * kFrame, 1e-9);
    EXPECT_NEAR(sim->pressTime() - start, 0.5 + 2 * kFrame, 1e-9);
}

}  // namespace
