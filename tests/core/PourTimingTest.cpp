// The pour's timeline with the default setting, measured from the pour tap to the win check
// through real taps: 0.25 s approach, one layer per second, 0.4 s pause, 0.25 s up and 0.15 s
// down.
#include "core/PlayFixture.h"

namespace {

class PourTimingTest : public PlayFixture {
  protected:
    // Presses on `slot` and steps the frame that dispatches it; answers that frame's time.
    double PressAt(int slot) {
        host->PointerDown(0, SlotOnScreen(slot));
        host->Step();
        const double t = Time::timeAsDouble();
        host->PointerUp(0, SlotOnScreen(slot));
        return t;
    }
    // Steps until the level is won; answers the time of the frame in which it was.
    double WinTime() {
        EXPECT_TRUE(host->StepUntil([this] { return game().isWin; }, 1000));
        return Time::timeAsDouble();
    }
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(PourTimingTest, OneLayerReachesTheWinCheckAfter205Seconds) {
    Play({{{5, 5, 5}, {5}}});
    Tap(1);
    const double tap = PressAt(0);
    host->Step();
    EXPECT_NEAR(WinTime() - tap, 2.05, kFrame);
}

TEST_F(PourTimingTest, FourLayersReachTheWinCheckAfter505Seconds) {
    // A full tube can only be lifted before a win check has marked it complete: fill the
    // first tube with one pour, then lift it while the pouring tube is still on its way back.
    Play({{{5, 5, 5}, {5}, {}}});
    Pour(1, 0);
    ASSERT_TRUE(
        host->StepUntil([this] { return tube(0).StackCount() == 4 && !tube(0).busy(); }, 200));
    ASSERT_TRUE(tube(1).busy());
    ASSERT_FALSE(tube(0).done());
    Tap(0);
    const double tap = PressAt(2);
    host->Step();
    const double won = WinTime();
    EXPECT_EQ(Board(), (Level{{}, {}, {5, 5, 5, 5}}));
    EXPECT_NEAR(won - tap, 5.05, kFrame);
}

}  // namespace
