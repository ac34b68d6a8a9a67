// Tests of the desktop's log-only haptics and of the default the game gets.
#include <gtest/gtest.h>

#include "platform/engine/base/Debug.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/LogHaptics.h"

// Captures the debug log while driving the haptics directly, then compares the whole list of
// lines: five calls give four lines, because the second Prepare adds none.
TEST(LogHaptics, EachCallIsOneInfoLineAndPreparingTwicePreparesOnce) {
    Debug::Capture log(true);
    LogHaptics haptics;
    haptics.Prepare();
    haptics.Prepare();
    haptics.Vibrate(100);
    haptics.Vibrate({0, 50, 20, 50}, -1);
    haptics.Cancel();
    EXPECT_TRUE(haptics.prepared());
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "haptics: no vibrator on this device; vibrations are logged", "haptics: vibrate 100 ms",
            "haptics: vibrate pattern [0 50 20 50] repeat -1", "haptics: cancel"}));
    EXPECT_TRUE(log.errors().empty());
}

TEST(Haptics, DefaultIsTheLogStandInUntilAProgramInstallsAnother) {
    // Null drops whatever was installed, so Current() has to fall back to the default.
    Haptics::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<LogHaptics*>(&Haptics::Current()), nullptr);
    auto mine = std::make_shared<LogHaptics>();
    Haptics::SetCurrent(mine);
    EXPECT_EQ(&Haptics::Current(), mine.get());
    // SetCurrent hands back the handler it replaces; passing null here also leaves the default in
    // place for later tests.
    EXPECT_EQ(Haptics::SetCurrent(nullptr), mine);
}
