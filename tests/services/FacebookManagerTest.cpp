// Tests of the social start-up: one initialisation per run and an activation for every copy
// that comes to life, one error line for an SDK that fails, and game time stopped while the
// SDK's screens cover the game.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/tasks/Time.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "services/FacebookManager.h"

using Game::Common::FacebookManager;

namespace {

constexpr double kStep = 1.0 / 60.0;

// An SDK whose initialisation never works.
class BrokenSocialSdk : public SocialSdk {
  public:
    bool IsInitialized() const override { return false; }
    void Init(Action<> done, Action<bool>) override { pending = std::move(done); }
    void ActivateApp() override { ++activations; }
    Action<> pending;
    int activations = 0;
};

class SocialStart : public ::testing::Test {
  protected:
    void SetUp() override {
        SocialSdk::SetCurrent(sdk);
        SceneManager::RegisterScene(
            "WithFacebook", [] { GameObject::Create("Placed")->AddComponent<FacebookManager>(); });
    }
    void TearDown() override { SocialSdk::SetCurrent(nullptr); }
    int Activations() const {
        int n = 0;
        for (const auto& line : log->lines())
            n += line.find("social_activate_app") != std::string::npos;
        return n;
    }

    Engine engine;
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::shared_ptr<LocalSocialSdk> sdk = std::make_shared<LocalSocialSdk>(log);
};

TEST_F(SocialStart, InitialisesOnceAndEveryLaterCopyOnlyActivates) {
    SceneManager::LoadScene("WithFacebook");
    EXPECT_EQ(Activations(), 0);
    engine.Step(kStep);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(Activations(), 1);
    SceneManager::LoadScene("WithFacebook");  // this copy is refused but reports the app start
    engine.Step(kStep);
    EXPECT_EQ(Activations(), 2);
    EXPECT_NE(FacebookManager::Instance(), nullptr);
}

TEST_F(SocialStart, CoveredGameStopsGameTimeAndShownGameRestoresIt) {
    SceneManager::LoadScene("WithFacebook");
    engine.Step(kStep);
    sdk->CoverGame(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    sdk->CoverGame(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SocialStart, AnSdkThatFailsToInitialiseLogsOneLineAndReportsNothing) {
    auto broken = std::make_shared<BrokenSocialSdk>();
    SocialSdk::SetCurrent(broken);
    SceneManager::LoadScene("WithFacebook");
    Debug::Capture capture(true);
    broken->pending();
    EXPECT_EQ(capture.errors(),
              std::vector<std::string>{"social: the social SDK failed to initialise"});
    EXPECT_EQ(broken->activations, 0);
}

}  // namespace
