// Tests of WaitForCallback on its own: the completion function, Result and keepWaiting. The
// wait inside a running FrameTask is tested with the delay tasks.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "common/WaitForCallback.h"

namespace {

TEST(WaitForCallback, EndsWhenTheCompletionRuns) {
    std::optional<Action<int>> stored;
    WaitForCallback<int> wait([&](Action<int> done) { stored = done; });
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(wait.keepWaiting());
    EXPECT_EQ(wait.Result(), 0);
    (*stored)(7);
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_EQ(wait.Result(), 7);
    (*stored)(9);
    EXPECT_FALSE(wait.keepWaiting()) << "stays done";
    EXPECT_EQ(wait.Result(), 9) << "a second call replaces the result";
}

TEST(WaitForCallback, CompletionDuringConstructionEndsItAtOnce) {
    WaitForCallback<std::string> wait([](Action<std::string> done) { done("now"); });
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_EQ(wait.Result(), "now");
}

TEST(WaitForCallback, CopiesShareStateAndLateCompletionIsSafe) {
    std::optional<Action<int>> stored;
    std::optional<WaitForCallback<int>> wait;
    wait.emplace([&](Action<int> done) { stored = done; });
    const WaitForCallback<int> copy = *wait;
    (*stored)(3);
    EXPECT_FALSE(copy.keepWaiting());
    EXPECT_EQ(copy.Result(), 3);
    wait.reset();
    (*stored)(4);  // the wait it was made for is gone
    EXPECT_EQ(copy.Result(), 4);
}

TEST(WaitForCallback, MissingCallCallbackFailsAtConstruction) {
    EXPECT_THROW(WaitForCallback<int>(Action<Action<int>>()), std::invalid_argument);
}

}  // namespace
