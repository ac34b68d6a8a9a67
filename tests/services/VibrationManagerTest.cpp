// Tests of the delayed vibrations and of the common vibrator wrapper under them: game time
// holds a vibration back, overlapping calls each vibrate once; the puzzle's pulse through the
// program's haptics.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/tasks/Time.h"
#include "platform/sdk/Haptics.h"
#include "services/RecordingHaptics.h"
#include "services/Vibration.h"
#include "services/VibrationManager.h"
#include "services/common/Vibration.h"

using Game::Common::VibrationManager;

namespace {

// Drives delayed vibrations by stepping an engine at 60 steps a second and reads the outcome from
// a recorder installed as the current haptics. The manager's delay runs on scaled game time, so
// the number of steps decides when a request reaches the recorder. The last test needs no engine,
// because its pulse goes out at once.
constexpr double kStep = 1.0 / 60.0;

class DelayedVibration : public ::testing::Test {
  protected:
    void SetUp() override { Haptics::SetCurrent(haptics); }
    void TearDown() override { Haptics::SetCurrent(nullptr); }

    Engine engine;
    std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
};

TEST_F(DelayedVibration, VibratesOnceHalfASecondOfGameTimeLater) {
    VibrationManager::Instance()->VibrationWithDelay(50, 0.5f);
    // 29 steps come to about 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    for (int i = 0; i < 29; ++i) engine.Step(kStep);
    EXPECT_TRUE(haptics->calls.empty());
    engine.Step(kStep);
    EXPECT_EQ(haptics->calls, std::vector<std::string>{"50"});
    for (int i = 0; i < 60; ++i) engine.Step(kStep);
    EXPECT_EQ(haptics->calls, std::vector<std::string>{"50"});
}

TEST_F(DelayedVibration, StoppedGameTimeHoldsItBackUntilTimeRunsAgain) {
    VibrationManager::Instance()->VibrationWithDelay(50, 0.5f);
    engine.Step(kStep);
    // With the scale at 0, the 120 steps add no game time, though they would cover two seconds at
    // normal speed.
    Time::timeScale(0.0f);
    for (int i = 0; i < 120; ++i) engine.Step(kStep);
    EXPECT_TRUE(haptics->calls.empty());
    Time::timeScale(1.0f);
    for (int i = 0; i < 30; ++i) engine.Step(kStep);
    EXPECT_EQ(haptics->calls, std::vector<std::string>{"50"});
}

TEST_F(DelayedVibration, OverlappingCallsEachVibrateOnce) {
    VibrationManager* manager = VibrationManager::Instance();
    manager->VibrationWithDelay(50, 0.5f);
    manager->VibrationWithDelay(80, 0.25f);
    manager->VibrationWithDelay(50, 0.5f);
    for (int i = 0; i < 40; ++i) engine.Step(kStep);
    // The 80 was asked for second but is due after 15 steps, ahead of both 50s at 30. Two equal
    // requests are not merged.
    EXPECT_EQ(haptics->calls, (std::vector<std::string>{"80", "50", "50"}));
}

TEST_F(DelayedVibration, TheWrapperPreparesTheVibratorAndPassesPatternsOn) {
    Game::Common::Vibration::Vibrate({0, 100, 50, 100}, 2);
    Game::Common::Vibration::Cancel();
    // Only a minimum is checked, as the number of Prepare calls is not fixed by this test.
    EXPECT_GE(haptics->prepares, 1);
    EXPECT_EQ(haptics->calls,
              (std::vector<std::string>{"pattern 0 100 50 100 repeat 2", "cancel"}));
    EXPECT_TRUE(Game::Common::Vibration::HasVibrator());
}

}  // namespace

namespace {

TEST(PuzzleVibration, PlugsInTheProgramsHapticsForItsShortPulse) {
    auto haptics = std::make_shared<RecordingHaptics>();
    Haptics::SetCurrent(haptics);
    Vibration::UseHaptics();
    Vibration::Init();
    Vibration::VibratePeek();
    // An empty device unplugs the recorder, so the second peek adds no call, while prepared()
    // still holds afterwards.
    Vibration::SetDevice({});
    Vibration::VibratePeek();
    Haptics::SetCurrent(nullptr);
    EXPECT_TRUE(Vibration::prepared());
    EXPECT_EQ(haptics->prepares, 1);
    EXPECT_EQ(haptics->calls, std::vector<std::string>{"100"});
}

}  // namespace
