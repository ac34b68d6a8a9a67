// The loading screen over the real game scene: the switch waits for the minimum time and for
// the load, and the bar follows its own timer whatever the load takes.
#include <gtest/gtest.h>

#include "content/SampleScene.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/engine/tasks/Time.h"
#include "screens/GameplayUI.h"
#include "screens/UILoading.h"

namespace {

struct LoadCase {
    const char* name;
    double loadSeconds;
    // The later of the screen's minimum time and the load: a load of 1 second still switches at
    // 3.0, one of 8 seconds at 8.0.
    double switchAt;  // seconds after the loading screen started
    bool fullBeforeSwitch;
};

class UILoadingTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(UILoadingTest, SwitchesAfterTheMinimumAndTheLoad) {
    const LoadCase& c = GetParam();
    PreferenceStore::SetCurrent(nullptr);
    Brimly::Content::SampleScene::Register();
    Host host;
    // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient just under a
    // whole number does not lose one. With a step of 1/60 second, 8 seconds make 480 frames.
    host.engine().asyncLoadFrames(static_cast<int>(c.loadSeconds / host.step() + 0.5));
    GameObject* screen = GameObject::CreateUI("UILoading");
    auto* bar = GameObject::CreateUI("ProgressBar", screen->transform())->AddComponent<Image>();
    bar->type(Image::Type::Filled);
    bar->fillMethod(Image::FillMethod::Horizontal);
    // Starts away from zero, so the check after the first step shows that the screen itself
    // empties the bar.
    bar->fillAmount(0.7f);
    screen->AddComponent<UILoading>()->imgProgessBar = bar;

    host.Step();  // the loading screen starts
    const double started = Time::timeAsDouble();
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    // The switch destroys the bar along with its scene. The Ref then tests false, which ends the
    // loop below, where the raw pointer would dangle.
    Ref<Image> watched = bar;
    float lastFill = 0.0f;
    double fullAt = -1.0;
    ASSERT_TRUE(host.StepUntil(
        [&] {
            if (!watched) return true;
            EXPECT_GE(watched->fillAmount(), lastFill);
            lastFill = watched->fillAmount();
            // Keeps only the first moment the bar is full. If the switch comes earlier, fullAt
            // stays at -1, which the last branch checks.
            if (lastFill == 1.0f && fullAt < 0.0) fullAt = Time::timeAsDouble() - started;
            return false;
        },
        1200));
    EXPECT_NEAR(Time::timeAsDouble() - started, c.switchAt, 2.5 * host.step());
    EXPECT_EQ(SceneManager::GetActiveScene().name, UILoading::kSceneName);
    ASSERT_NE(GameplayUI::Instance(), nullptr);
    if (c.fullBeforeSwitch)
        EXPECT_NEAR(fullAt, UILoading::kBarSeconds, 1.5 * host.step());
    else
        EXPECT_LT(fullAt, 0.0);
    // A bar stuck at zero would pass the never-falls check and the not-full branch, so some
    // movement is required as well.
    EXPECT_GT(lastFill, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Loads, UILoadingTest,
                         ::testing::Values(LoadCase{"OneSecond", 1.0, 3.0, false},
                                           LoadCase{"EightSeconds", 8.0, 8.0, true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
