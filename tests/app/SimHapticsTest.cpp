// The game's one vibration, through the real start of the program: nothing plugs a vibrator in
// but the game itself, so the desktop's haptics log shows the pulse of a tube put down, and the
// vibration switch silences it.
#include <algorithm>

#include "Programs.h"

namespace {

class SimHaptics : public Brimly::Programs::ProgramTest {};

int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(SimHaptics, APutDownTubePulsesTheDesktopsHapticsUntilTheSwitchIsOff) {
    // Level 4 is past the tutorials: lift tube 0 and put it down, then again with the switch off.
    const auto run = Run("brimly", "sim --level 3 --data-dir " + dir_.string(),
                         "tap 0\ntap 0\nsettle\n"
                         "press settings\npress vibrate\npress settings-close\n"
                         "tap 0\ntap 0\nsettle\nquit\n");
    ASSERT_EQ(run.code, 0);
    for (const std::string& line : run.out)
        EXPECT_EQ(line.find("\"ok\":false"), std::string::npos) << line;
    EXPECT_EQ(CountOf(run.err, "haptics: vibrate 100 ms"), 1);
    // Prepared once, at the first pulse.
    EXPECT_EQ(CountOf(run.err, "haptics: no vibrator on this device; vibrations are logged"), 1);
}

}  // namespace
