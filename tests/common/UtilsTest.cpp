// Tests of the timing utilities: the range test here; the delay tasks run on a real engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/Utils.h"

using Game::Common::Utils;

namespace {

// Checks a range test from a table, then runs delay tasks on an engine stepped at a fixed rate. A
// task is built around an action, handed to a component to run, and advanced by engine steps. The
// action records its count and both clocks, which shows when it ran. Some delays follow the scaled
// clock and others the real one, so the same task is tried at normal, half and zero speed. The
// last tests cover the order within a frame, a missing action and waiting on a callback.
TEST(Utils, IsBeetweenTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float param, a, b;
        bool expected;
    };
    // Both ends belong to the range and may come in either order: 5 lies between 10 and 0 as well
    // as 0 and 10. With equal ends only that value passes, and a NaN in any position gives false.
    const Case cases[] = {
        {5, 10, 0, true},      {5, 0, 10, true},      {10, 0, 10, true},   {0, 0, 10, true},
        {10.5f, 0, 10, false}, {-0.1f, 0, 10, false}, {3, 3, 3, true},     {nan, 0, 10, false},
        {5, nan, 10, false},   {5, 0, nan, false},    {-5, -10, -1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::isBeetween(c.param, c.a, c.b), c.expected)
            << c.param << " " << c.a << " " << c.b;
    }
}

}  // namespace

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/WaitForCallback.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tasks/Time.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// Tasks need a component to run on, and this one adds no behaviour of its own.
struct TaskHost : Component {};

class DelayTaskRuns : public ::testing::Test {
  protected:
    Engine engine;
    TaskHost* host = nullptr;
    void SetUp() override { host = GameObject::Create("host")->AddComponent<TaskHost>(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

// The action holds a pointer to this object, so it must stay in place and outlive any task that
// may still call it. The times stay at -1 until the first call.
struct Calls {
    int count = 0;
    double scaledAt = -1;
    double realAt = -1;
    Action<> Record() {
        return Action<>([this] {
            ++count;
            scaledAt = Time::timeAsDouble();
            realAt = Time::unscaledTimeAsDouble();
        });
    }
};

// At half speed 0.5 scaled seconds take 1.0 real second, while 0.5 real seconds advance the scaled
// clock by only 0.25. With time stopped, scaled delays never end but the real one still does.
TEST_F(DelayTaskRuns, EachDelayEndsOnItsClock) {
    struct Case {
        const char* what;
        std::function<FrameTask(Action<>)> make;
        float timeScale;
        double scaledDelay;  // < 0: must not run at all in the frames given
        double realDelay;
    };
    const Case cases[] = {
        {"scaled 0.5 s", [](Action<> a) { return Game::Common::Utils::delayCoroutine(a, 0.5f); },
         1.0f, 0.5, 0.5},
        {"scaled 0.5 s at half speed",
         [](Action<> a) { return Game::Common::Utils::delayCoroutine(a, 0.5f); }, 0.5f, 0.5, 1.0},
        {"one second", [](Action<> a) { return Game::Common::Utils::delayCoroutineOneSecond(a); },
         1.0f, 1.0, 1.0},
        {"realtime 0.5 s at half speed",
         [](Action<> a) { return Game::Common::Utils::delayCoroutineRealtime(a, 0.5f); }, 0.5f,
         0.25, 0.5},
        {"scaled, time stopped",
         [](Action<> a) { return Game::Common::Utils::delayCoroutine(a, 0.5f); }, 0.0f, -1, -1},
        {"one second, time stopped",
         [](Action<> a) { return Game::Common::Utils::delayCoroutineOneSecond(a); }, 0.0f, -1, -1},
        {"realtime, time stopped",
         [](Action<> a) { return Game::Common::Utils::delayCoroutineRealtime(a, 0.5f); }, 0.0f, 0.0,
         0.5},
    };
    for (const auto& c : cases) {
        Steps(1);  // leave the start phase behind
        Time::timeScale(c.timeScale);
        Calls calls;
        const double scaled0 = Time::timeAsDouble();
        const double real0 = Time::unscaledTimeAsDouble();
        host->StartTask(c.make(calls.Record()));
        EXPECT_EQ(calls.count, 0) << c.what << ": building and starting runs nothing";
        // 150 frames are 2.5 real seconds, well past the longest expected delay of 1.0.
        Steps(150);
        // The scale is shared by all cases, so it goes back to normal before a check can leave the
        // test early.
        Time::timeScale(1.0f);
        if (c.realDelay < 0) {
            EXPECT_EQ(calls.count, 0) << c.what;
            // The unfinished task would start counting again at normal speed in the next case and
            // write to a Calls object that no longer exists.
            host->StopAllTasks();
            continue;
        }
        ASSERT_EQ(calls.count, 1) << c.what;
        // It ran in the first frame whose clock had reached the delay.
        EXPECT_GE(calls.realAt - real0, c.realDelay - Time::kEpsilon) << c.what;
        // The upper limit is one frame after the delay. The small tolerance absorbs rounding from
        // summing many steps of 1/60.
        EXPECT_LT(calls.realAt - real0, c.realDelay + kStep - Time::kEpsilon) << c.what;
        EXPECT_NEAR(calls.scaledAt - scaled0, c.scaledDelay, kStep) << c.what;
    }
}

// Even with nothing to wait for, the action runs in the next frame and not inside StartTask. A
// negative delay behaves like zero.
TEST_F(DelayTaskRuns, ZeroDelayStillWaitsForTheNextFrame) {
    Steps(1);
    Calls zero, negative;
    host->StartTask(Game::Common::Utils::delayCoroutine(zero.Record(), 0.0f));
    host->StartTask(Game::Common::Utils::delayCoroutineRealtime(negative.Record(), -1.0f));
    EXPECT_EQ(zero.count + negative.count, 0);
    Steps(1);
    EXPECT_EQ(zero.count, 1);
    EXPECT_EQ(negative.count, 1);
}

// Records the phases of a frame, to place the end-of-frame call after the late tick.
struct Recorder : Component {
    // Must be set before the first step, since Update writes through it unconditionally.
    std::vector<std::string>* log = nullptr;
    bool startTask = false;
    void Update() override {
        log->push_back("update " + std::to_string(Time::frameCount()));
        if (startTask) {
            // Cleared first, so one request starts one task and later frames add no further end
            // entries.
            startTask = false;
            StartTask(Game::Common::Utils::endFrameCoroutine(
                [this] { log->push_back("end " + std::to_string(Time::frameCount())); }));
        }
    }
    void LateUpdate() override { log->push_back("late " + std::to_string(Time::frameCount())); }
};

TEST_F(DelayTaskRuns, EndFrameRunsAfterTheFrameItWasStartedIn) {
    std::vector<std::string> log;
    Recorder* r = GameObject::Create("recorder")->AddComponent<Recorder>();
    r->log = &log;
    Steps(1);
    // Drops the entries of frame 1, so the expected log starts at frame 2.
    log.clear();
    r->startTask = true;
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"update 2", "late 2", "end 2", "update 3", "late 3"}));
}

// Neither building nor starting the task checks the action. The exception comes out of the engine
// step that resumes the task, so a caller cannot catch it around StartTask.
TEST_F(DelayTaskRuns, MissingActionFailsInsideTheTaskNotAtItsStart) {
    Steps(1);
    FrameTask task = Game::Common::Utils::delayCoroutine(Action<>(), 0.0f);
    EXPECT_NO_THROW(host->StartTask(std::move(task)));
    EXPECT_THROW(Steps(1), std::invalid_argument);
}

// Results go out through pointers because the task is still suspended when its starter continues.
// Whatever they point to must live until the task finishes.
FrameTask AwaitCallback(std::optional<Action<int>>* stored, std::optional<int>* result,
                        int* resumedFrame) {
    // The lambda receives the completion action and stores it, so the test decides when the wait
    // ends.
    WaitForCallback<int> wait([stored](Action<int> done) { *stored = done; });
    co_await wait;
    *result = wait.Result();
    *resumedFrame = Time::frameCount();
}

TEST_F(DelayTaskRuns, TaskWaitingOnACallbackResumesAtThePollAfterIt) {
    Steps(1);
    std::optional<Action<int>> stored;
    std::optional<int> result;
    int resumedFrame = -1;
    host->StartTask(AwaitCallback(&stored, &result, &resumedFrame));
    ASSERT_TRUE(stored.has_value()) << "callCallback ran at construction";
    Steps(5);
    EXPECT_FALSE(result.has_value());
    // Six frames have run by now, so the call falls after frame 6 and the task resumes in frame 7.
    const int calledAfter = Time::frameCount();
    (*stored)(7);
    EXPECT_FALSE(result.has_value()) << "the task resumes at a poll, not inside the call";
    Steps(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 7);
    EXPECT_EQ(resumedFrame, calledAfter + 1);
}

}  // namespace
