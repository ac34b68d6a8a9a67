// Tests of our social SDK on a real engine: it answers Init on the next frame, records each
// activation in the analytics log, and passes the covered-game signal to the hide handler.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/engine/scene/Engine.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LocalSocialSdk.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

TEST(LocalSocialSdk, InitIsAnsweredOnTheNextFrameOnce) {
    Engine engine;
    LocalSocialSdk sdk;
    int answers = 0;
    sdk.Init([&] { ++answers; }, {});
    sdk.Init([&] { answers += 10; }, {});
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(answers, 0);
    engine.Step(kStep);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(answers, 11);
    sdk.Init([&] { answers += 100; }, {});
    engine.Step(kStep);
    engine.Step(kStep);
    EXPECT_EQ(answers, 111);
}

TEST(LocalSocialSdk, ActivationsGoToTheAnalyticsLog) {
    auto log = std::make_shared<EventLog>();
    LocalSocialSdk sdk(log);
    sdk.ActivateApp();
    sdk.ActivateApp();
    ASSERT_EQ(log->lines().size(), 2u);
    EXPECT_NE(log->lines()[0].find(R"("name":"social_activate_app","params":{})"),
              std::string::npos);
}

TEST(LocalSocialSdk, CoveringTheGameTellsTheHideHandlerTheGameIsHidden) {
    Engine engine;
    LocalSocialSdk sdk;
    std::vector<bool> shown;
    sdk.Init({}, [&](bool isShown) { shown.push_back(isShown); });
    sdk.CoverGame(true);
    sdk.CoverGame(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(LocalSocialSdk, InitWithoutAnEngineIsAnError) {
    LocalSocialSdk sdk;
    EXPECT_THROW(sdk.Init({}, {}), std::logic_error);
}

}  // namespace
