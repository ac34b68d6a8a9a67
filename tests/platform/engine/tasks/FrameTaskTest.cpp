// FrameTask waits and ownership: clocks, timeScale 0, end of frame after drawing, nesting, and
// tasks ending with their component.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tasks/FrameTask.h"

namespace {
// Runs coroutine tasks on an empty component and steps an Engine by hand, a sixtieth of a second
// at a time, so that waits can be counted in whole frames. StartTask carries a task to its first
// wait, and later Step calls resume it. What a task did is read back through pointers to the
// test's locals: frame numbers, log entries, tick counts. Each test builds its own engine before
// the objects and tasks that live in it, so no clock or task list carries over.
constexpr double kStep = 1.0 / 60.0;

// Has no behaviour of its own: a task needs a component to own it, and that component's state
// bounds the task's life.
struct Runner : Component {};

// The parameters are copied into the coroutine's own storage and stay valid across the wait, but
// the vector behind the pointer must outlive the task. The push comes after the wait, so the
// number is that of the frame that resumed the task.
FrameTask Mark(std::vector<int>* frames, float seconds, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    frames->push_back(Time::frameCount());
}

TEST(FrameTask, WaitsEndOnTheFrameTheyName) {
    struct Case {
        float seconds;
        bool realtime;
        // Both are values of Time::frameCount(). The wait in frames is seconds times 60, so 0.5 s
        // from frame 2 ends in 2 + 30 = 32.
        int startFrame, endFrame;
    };
    // Started in frame 2 (time 2/60): 0.15 s = 9 frames later; 0 s still waits a frame.
    const Case cases[] = {{0.15f, false, 2, 11},
                          {0.5f, true, 2, 32},
                          {0.0f, false, 2, 3},
                          {1.0f / 60.0f, false, 2, 3},
                          {0.25f, false, 0, 15}};
    for (const auto& c : cases) {
        Engine engine;
        Runner* r = GameObject::Create("r")->AddComponent<Runner>();
        std::vector<int> frames;
        for (int i = 0; i < c.startFrame; ++i) engine.Step(kStep);
        r->StartTask(Mark(&frames, c.seconds, c.realtime));
        // Stops as soon as a frame is recorded. The longest case needs 30 steps; the cap of 60
        // keeps a wait that never ends from hanging the test, and the size check then fails
        // instead.
        for (int i = 0; i < 60 && frames.empty(); ++i) engine.Step(kStep);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], c.endFrame) << c.seconds;
    }
}

TEST(FrameTask, ScaledWaitNeverEndsAtTimeScaleZeroButRealtimeDoes) {
    Engine engine;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    std::vector<int> scaled, real;
    engine.timeScale(0.0f);
    r->StartTask(Mark(&scaled, 0.1f, false));
    r->StartTask(Mark(&real, 0.1f, true));
    for (int i = 0; i < 120; ++i) engine.Step(kStep);
    EXPECT_TRUE(scaled.empty());
    ASSERT_EQ(real.size(), 1u);
    // 0.1 s is 6 steps of real time, counted from frame 0 although scaled time stands still.
    EXPECT_EQ(real[0], 6);
    engine.timeScale(1.0f);
    // None of the 120 frames at scale 0 counted towards the scaled wait, so it still needs its
    // full 0.1 s. That is 6 frames, and the seventh is slack.
    for (int i = 0; i < 7; ++i) engine.Step(kStep);
    EXPECT_EQ(scaled.size(), 1u);
}

TEST(FrameTask, RunsSynchronouslyToFirstWaitAndEndOfFrameComesAfterDraw) {
    Engine engine;
    std::vector<std::string> log;
    engine.AddPhaseHook(Phase::Draw, [&] { log.push_back("draw"); });
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    // The log comes in as a parameter, not a capture: captures live in the lambda object, while
    // parameters are copied into the coroutine and survive its waits.
    auto task = [](std::vector<std::string>* l) -> FrameTask {
        l->push_back("begin");
        co_await WaitForEndOfFrame{};
        l->push_back("eof");
        co_await NextFrame{};
        l->push_back("next");
    };
    r->StartTask(task(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    engine.Step(kStep);
    engine.Step(kStep);
    // The first step gives draw and eof, the second next and draw: a task resumed by NextFrame
    // runs before that frame is drawn.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "draw", "eof", "next", "draw"}));
    EXPECT_EQ(r->runningTaskCount(), 0);
}

TEST(FrameTask, NestedTasksAndPolledConditions) {
    Engine engine;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    bool flag = false;
    std::vector<std::string> log;
    auto inner = [](std::vector<std::string>* l) -> FrameTask {
        l->push_back("inner");
        co_await NextFrame{};
        l->push_back("inner done");
    };
    // This lambda captures by reference and its captures are read after waits, so outer, inner and
    // flag must all stay alive until the task ends.
    auto outer = [&](std::vector<std::string>* l) -> FrameTask {
        co_await inner(l);
        l->push_back("after inner");
        co_await WaitUntil{[&] { return flag; }};
        l->push_back("flag seen");
    };
    r->StartTask(outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    engine.Step(kStep);
    // One step finishes the inner task and carries the outer one on to its next wait, so the
    // return from a nested task costs no extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner done", "after inner"}));
    engine.Step(kStep);
    EXPECT_EQ(log.size(), 3u);
    flag = true;
    engine.Step(kStep);
    EXPECT_EQ(log.back(), "flag seen");
}

// Ticks once when started and once per frame after that, so n steps give n + 1 ticks.
FrameTask Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await nullptr;
    }
}

TEST(FrameTask, EndsWhenItsComponentIsDisabledDeactivatedOrDestroyed) {
    enum class How { Disable, Deactivate, DeactivateParent, Destroy, Stop };
    for (How how :
         {How::Disable, How::Deactivate, How::DeactivateParent, How::Destroy, How::Stop}) {
        Engine engine;
        GameObject* parent = GameObject::Create("p");
        GameObject* go = GameObject::Create("g", parent->transform());
        Runner* r = go->AddComponent<Runner>();
        int ticks = 0;
        TaskHandle h = r->StartTask(Forever(&ticks));
        engine.Step(kStep);
        ASSERT_EQ(ticks, 2);
        switch (how) {
            case How::Disable:
                r->enabled(false);
                break;
            case How::Deactivate:
                go->SetActive(false);
                break;
            case How::DeactivateParent:
                parent->SetActive(false);
                break;
            case How::Destroy:
                GameObject::Destroy(go);
                break;
            case How::Stop:
                r->StopTask(h);
                break;
        }
        int before = ticks;
        for (int i = 0; i < 5; ++i) engine.Step(kStep);
        // Destroy is deferred: the task still runs in that frame, never after.
        EXPECT_EQ(ticks, before + (how == How::Destroy ? 1 : 0)) << static_cast<int>(how);
        // Asked of the engine and not of r, because in the Destroy case r is gone by now.
        EXPECT_EQ(engine.runningTaskCount(), 0u);
        if (how == How::Disable) {
            r->enabled(true);  // re-enabling does not revive it
            engine.Step(kStep);
            EXPECT_EQ(ticks, before);
        }
    }
}

TEST(FrameTask, TaskThatDisablesItsOwnComponentNeverContinues) {
    Engine engine;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    int after = 0;
    auto task = [](Runner* self, int* n) -> FrameTask {
        co_await NextFrame{};
        self->enabled(false);
        ++*n;  // the frame runs on to its next wait, then is freed
        co_await NextFrame{};
        ++*n;
    };
    r->StartTask(task(r, &after));
    // The first step resumes the task, which disables its component and counts to 1; the other
    // three would expose a second count.
    for (int i = 0; i < 4; ++i) engine.Step(kStep);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(r->runningTaskCount(), 0);
}

TEST(FrameTask, StartTaskOnInactiveComponentThrows) {
    Engine engine;
    GameObject* go = GameObject::Create("g");
    Runner* r = go->AddComponent<Runner>();
    go->SetActive(false);
    int ticks = 0;
    EXPECT_THROW(r->StartTask(Forever(&ticks)), std::logic_error);
    // Calling Forever only makes the task. Its body starts inside StartTask, which throws before
    // that, so not even the first tick happens.
    EXPECT_EQ(ticks, 0);
}
TEST(FrameTask, TaskThatEndsBeforeItsFirstWaitLeavesAnEndedHandle) {
    Engine engine;
    Runner* r = GameObject::Create("g")->AddComponent<Runner>();
    int runs = 0;
    auto once = [](int* n) -> FrameTask {
        ++*n;
        co_return;
    };
    const TaskHandle h = r->StartTask(once(&runs));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(h);
    EXPECT_FALSE(r->IsTaskRunning(h));
    EXPECT_EQ(r->runningTaskCount(), 0);
}

// ---- a wait whose condition throws ----

struct ThrowingWait {
    int* polls;
    int failAt;
    // Any type with this method can be awaited directly; the task goes on once it answers false.
    // This one answers true until poll number failAt, which throws.
    bool keepWaiting() {
        if (++*polls >= failAt) throw std::runtime_error("condition failed");
        return true;
    }
};

enum class WaitKind { Until, While, KeepWaiting };

FrameTask AwaitFailing(WaitKind kind, int* polls, int failAt, bool* resumed) {
    // The predicates below copy this lambda, and it copies the pointer and the limit, so each
    // predicate carries what it needs.
    auto fails = [polls, failAt] {
        if (++*polls >= failAt) throw std::runtime_error("condition failed");
    };
    switch (kind) {
        case WaitKind::Until:
            // Each predicate returns the answer that prolongs its wait, false for WaitUntil and
            // true for WaitWhile, so only the exception can end it.
            co_await WaitUntil{[fails] {
                fails();
                return false;
            }};
            break;
        case WaitKind::While:
            co_await WaitWhile{[fails] {
                fails();
                return true;
            }};
            break;
        case WaitKind::KeepWaiting:
            co_await ThrowingWait{polls, failAt};
            break;
    }
    *resumed = true;
}

struct FailingWaitCase {
    const char* name;
    WaitKind kind;
    int failAt;  // the poll that throws
};

class FailingWait : public ::testing::TestWithParam<FailingWaitCase> {};

TEST_P(FailingWait, EndsItsTaskAndReachesTheCallerOnce) {
    const FailingWaitCase& c = GetParam();
    Engine engine;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
    int polls = 0, ticks = 0, throws = 0;
    bool resumed = false;
    const TaskHandle failing = r->StartTask(AwaitFailing(c.kind, &polls, c.failAt, &resumed));
    r->StartTask(Forever(&ticks));  // after it in the phase
    // Runs four frames past the failure to show that nothing is polled or thrown again. ThirdPoll
    // makes 3 + 4 = 7 steps: the third throws, polls stays at 3, and the other task reaches 1 + 7
    // = 8 ticks.
    const int frames = c.failAt + 4;
    for (int i = 0; i < frames; ++i) {
        try {
            engine.Step(kStep);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "condition failed");
            ++throws;
        }
    }
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(polls, c.failAt);  // never polled again
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(r->IsTaskRunning(failing));
    EXPECT_EQ(r->runningTaskCount(), 1);
    EXPECT_EQ(ticks, 1 + frames);  // the other task lost no frame, not even the failing one
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailingWait,
                         ::testing::Values(FailingWaitCase{"WaitUntil", WaitKind::Until, 1},
                                           FailingWaitCase{"WaitWhile", WaitKind::While, 1},
                                           FailingWaitCase{"KeepWaiting", WaitKind::KeepWaiting, 1},
                                           FailingWaitCase{"ThirdPoll", WaitKind::Until, 3}),
                         [](const auto& p) { return std::string(p.param.name); });
}  // namespace
