// What a front end that sleeps relies on: the longest frame, the skipped idle stretch, the
// "next time work is due" answer, and components that switch their ticks off.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr double kTol = 1e-9;

// Runs `body` as a task on a component of its own.
class Runner : public Component {
  public:
    std::function<FrameTask()> body;
    void Begin() { StartTask(body()); }
};

Runner* RunTask(std::function<FrameTask()> body) {
    auto* r = GameObject::Create("runner")->AddComponent<Runner>();
    r->body = std::move(body);
    r->Begin();
    return r;
}

TEST(FrameStep, ALongFrameWhileSomethingMovesCountsAsTheMaximum) {
    Engine engine;
    engine.timeScale(2.0f);
    engine.Step(kStep);
    float x = 0.0f;
    auto* go = GameObject::Create("target");
    TweenEngine::Instance()
        .To(
            go, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 10.0f)
        .SetEase(Ease::Linear);
    engine.Step(kStep);
    const TimeState before = engine.time();
    engine.Step(600.0);  // ten minutes minimised
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 0.1, kTol);
    EXPECT_NEAR(engine.time().deltaTime, 0.2, kTol);
    EXPECT_NEAR(engine.time().unscaledTime - before.unscaledTime, 0.1, kTol);
    EXPECT_NEAR(engine.time().time - before.time, 0.2, kTol);
    EXPECT_EQ(engine.time().skippedTime, 0.0);
    EXPECT_NEAR(x, (2.0 * kStep + 0.2) / 10.0, 1e-6);  // game seconds of 10, not the end
}

TEST(FrameStep, FramesUpToTheMaximumAreTakenWhole) {
    Engine engine;
    for (double dt : {kStep, 0.05, 0.1}) {
        engine.Step(dt);
        EXPECT_EQ(engine.time().unscaledDeltaTime, dt);
        EXPECT_EQ(engine.time().skippedTime, 0.0);
    }
    engine.maximumDeltaTime(0.5);
    engine.Step(0.4);
    EXPECT_EQ(engine.time().unscaledDeltaTime, 0.4);
    EXPECT_THROW(engine.maximumDeltaTime(0.0), std::invalid_argument);
}

// A front end that slept until the due time lands on it in one frame, with the overshoot as the
// frame's delta; game-time waits are due after their length divided by the time scale.
TEST(FrameStep, AnIdleStretchIsSkippedUpToTheDueTime) {
    struct Case {
        float scale;
        double wait;   // game seconds
        double sleep;  // real seconds the front end waits
        double due;    // what SecondsUntilDue answers
        double delta;  // the waking frame's real delta
    };
    for (const Case& c : {Case{1.0f, 3.0, 3.0, 3.0, 0.0}, Case{0.5f, 3.0, 6.0, 6.0, 0.0},
                          Case{1.0f, 3.0, 3.05, 3.0, 0.05}, Case{1.0f, 3.0, 5.0, 3.0, 0.1}}) {
        Engine engine;
        engine.timeScale(c.scale);
        int resumed = 0;
        RunTask([&]() -> FrameTask {
            co_await WaitForSeconds(c.wait);
            ++resumed;
        });
        engine.Step(kStep);
        const double start = engine.time().unscaledTime;
        EXPECT_NEAR(engine.SecondsUntilDue(), c.due - kStep, 1e-6) << c.sleep;
        engine.Step(c.sleep - kStep);
        EXPECT_EQ(resumed, 1) << c.sleep;
        EXPECT_NEAR(engine.time().unscaledDeltaTime, c.delta, 1e-6) << c.sleep;
        EXPECT_NEAR(engine.time().skippedTime, c.due - kStep, 1e-6) << c.sleep;
        EXPECT_NEAR(engine.time().unscaledTime - start, c.due - kStep + c.delta, 1e-6) << c.sleep;
        EXPECT_EQ(engine.SecondsUntilDue(), Engine::kNever) << c.sleep;
    }
}

// A tap after a long still stretch: the clocks pass the stretch, and what the tap starts begins
// from a delta of 0 instead of a jump.
TEST(FrameStep, AFrameEndingALongStillStretchHasNoDelta) {
    Engine engine;
    engine.Step(kStep);
    ASSERT_EQ(engine.SecondsUntilDue(), Engine::kNever);
    engine.Step(30.0);
    EXPECT_EQ(engine.time().deltaTime, 0.0);
    EXPECT_NEAR(engine.time().skippedTime, 30.0, kTol);
}

// One case per kind of pending work: what SecondsUntilDue answers, one frame after it was made,
// with only that pending.
class Ticker : public Component {
  public:
    void Update() override {}
};

// One case per kind of pending work: what SecondsUntilDue answers with only that pending.
TEST(SecondsUntilDue, AnswersTheEarliestWorkOfEachKind) {
    struct Case {
        std::string what;
        std::function<void()> make;
        double due;
    };
    auto clip = AudioClip::Create("beep", 150, 1, 100);  // 1.5 s
    const std::vector<Case> cases = {
        {"nothing", [] {}, Engine::kNever},
        {"a ticking component", [] { GameObject::Create("t")->AddComponent<Ticker>(); }, 0.0},
        {"a ticker switched off",
         [] { GameObject::Create("t")->AddComponent<Ticker>()->tickEnabled(false); },
         Engine::kNever},
        {"a task waiting a frame",
         [] {
             RunTask([]() -> FrameTask {
                 for (;;) co_await nullptr;
             });
         },
         0.0},
        {"a polled condition",
         [] { RunTask([]() -> FrameTask { co_await WaitUntil{[] { return false; }}; }); }, 0.0},
        {"a game-time wait", [] { RunTask([]() -> FrameTask { co_await WaitForSeconds(2.0); }); },
         2.0},
        {"a real-time wait under a stopped game clock",
         [] {
             Time::timeScale(0.0f);
             RunTask([]() -> FrameTask { co_await WaitForSecondsRealtime(1.25); });
             RunTask([]() -> FrameTask { co_await WaitForSeconds(0.5); });  // never, at scale 0
         },
         1.25},
        {"a delayed destroy", [] { GameObject::Destroy(GameObject::Create("d"), 0.75f); }, 0.75},
        {"a running tween",
         [] {
             auto* go = GameObject::Create("g");
             TweenEngine::Instance().Scale(go->transform(), 2.0f, 5.0f);
         },
         0.0},
        {"a paused tween",
         [] {
             auto* go = GameObject::Create("g");
             TweenEngine::Instance().Scale(go->transform(), 2.0f, 5.0f).Pause();
         },
         Engine::kNever},
        {"a live particle",
         [] {
             auto* ps = GameObject::Create("p")->AddComponent<ParticleSystem>();
             ps->Emit(1);
         },
         0.0},
        {"an idle particle system",
         [] { GameObject::Create("p")->AddComponent<ParticleSystem>()->Stop(); }, Engine::kNever},
        {"a playing one-shot",
         [&] {
             auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
             s->clip(clip);
             s->Play();
         },
         1.5},
        {"a playing loop",
         [&] {
             auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
             s->clip(clip);
             s->loop(true);
             s->Play();
         },
         Engine::kNever},
    };
    for (const Case& c : cases) {
        Engine engine;
        c.make();
        engine.Step(kStep);  // the starts
        const double due = engine.SecondsUntilDue();
        if (c.due == 0.0 || c.due == Engine::kNever)
            EXPECT_EQ(due, c.due) << c.what;
        else
            EXPECT_NEAR(due, c.due - kStep, 1e-6) << c.what;
    }
}

TEST(SecondsUntilDue, AStartOrADestroyStillToRunIsDueNow) {
    Engine engine;
    engine.Step(kStep);
    GameObject* go = GameObject::Create("late");
    go->AddComponent<Runner>();  // Start still to run
    EXPECT_EQ(engine.SecondsUntilDue(), 0.0);
    engine.Step(kStep);
    EXPECT_EQ(engine.SecondsUntilDue(), Engine::kNever);
    GameObject::Destroy(go);
    EXPECT_EQ(engine.SecondsUntilDue(), 0.0);
}

// A one-shot sound that plays on while the front end sleeps ends in the frame it wakes in.
TEST(SecondsUntilDue, ASoundPlaysOnAcrossASkippedStretch) {
    Engine engine;
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip(AudioClip::Create("two", 200, 1, 100));  // 2 s
    engine.Step(kStep);
    s->Play();
    const double due = engine.SecondsUntilDue();
    EXPECT_NEAR(due, 2.0, 1e-6);
    engine.Step(due);
    EXPECT_FALSE(s->isPlaying());
}

TEST(TickEnabled, SwitchesUpdateAndLateUpdateAloneOffAndOn) {
    CallLog log;
    Engine engine;
    auto* r = GameObject::Create("r")->AddComponent<Recorder>(&log, "r");
    r->tickEnabled(false);  // before Start: Start still runs
    engine.Step(kStep);
    EXPECT_EQ(log.Count("r.Start"), 1);
    EXPECT_EQ(log.Count("r.Update"), 0);
    EXPECT_EQ(log.Count("r.LateUpdate"), 0);

    r->enabled(false);
    r->enabled(true);  // the switch outlives a disable
    engine.Step(kStep);
    EXPECT_EQ(log.Count("r.Update"), 0);
    EXPECT_FALSE(engine.lastFrameActive());

    r->tickEnabled(true);
    engine.Step(kStep);
    EXPECT_EQ(log.Count("r.Update"), 1);
    EXPECT_EQ(log.Count("r.LateUpdate"), 1);
    EXPECT_TRUE(engine.lastFrameActive());
}

class SelfStopper : public Component {
  public:
    int updates = 0;
    void Update() override {
        ++updates;
        tickEnabled(false);
    }
};

TEST(TickEnabled, AComponentMayStopItselfFromItsTick) {
    Engine engine;
    auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    engine.Step(kStep);
    engine.Step(kStep);
    EXPECT_EQ(s->updates, 1);
    EXPECT_FALSE(engine.lastFrameActive());
    EXPECT_EQ(engine.SecondsUntilDue(), Engine::kNever);
}

}  // namespace

// ---- the fixed step ----------------------------------------------------------------------

// Counts its fixed steps and notes, per frame, where they fell against Start and Update.
class Stepper : public Component {
  public:
    int steps = 0;
    std::vector<std::string>* order = nullptr;
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++steps;
        Note("FixedUpdate");
    }
    void Update() override { Note("Update"); }

  private:
    void Note(const char* what) {
        if (order) order->push_back(what);
    }
};

TEST(FixedStep, RunsOncePerFixedStepOfGameTimeWhateverTheFrameRate) {
    struct Case {
        double frame;
        float scale;
    };
    for (const Case c : {Case{1.0 / 60, 1.0f}, Case{1.0 / 144, 1.0f}, Case{1.0 / 30, 1.0f},
                         Case{0.1, 1.0f}, Case{1.0 / 60, 0.5f}, Case{1.0 / 60, 2.0f}}) {
        Engine engine;
        engine.timeScale(c.scale);
        auto* s = GameObject::Create("s")->AddComponent<Stepper>();
        const double start = engine.time().time;
        while (engine.time().time - start < 3.0 - 1e-9) engine.Step(c.frame);
        const double played = engine.time().time - start;
        EXPECT_NEAR(s->steps, played / Engine::kDefaultFixedDeltaTime, 1.0)
            << "frames of " << c.frame << " s at scale " << c.scale;
    }
}

TEST(FixedStep, ComesAfterStartAndBeforeUpdateAndNeverMakesUpForALongFrame) {
    Engine engine;
    std::vector<std::string> order;
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    s->order = &order;
    engine.Step(0.05);  // two and a half steps: two now, the half waits
    EXPECT_EQ(order, (std::vector<std::string>{"Start", "FixedUpdate", "FixedUpdate", "Update"}));
    order.clear();
    engine.Step(0.01);  // with the half left over, one more
    EXPECT_EQ(order, (std::vector<std::string>{"FixedUpdate", "Update"}));
    engine.Step(0.001);
    EXPECT_EQ(s->steps, 3);
    // Ten minutes away count as the longest frame, no more.
    const int before = s->steps;
    engine.Step(600.0);
    EXPECT_LE(
        s->steps - before,
        static_cast<int>(Engine::kDefaultMaximumDeltaTime / Engine::kDefaultFixedDeltaTime) + 1);
    // A stopped game clock steps nothing.
    engine.timeScale(0.0f);
    const int stopped = s->steps;
    for (int i = 0; i < 10; ++i) engine.Step(kStep);
    EXPECT_EQ(s->steps, stopped);
    EXPECT_THROW(engine.fixedDeltaTime(0.0), std::invalid_argument);
}

TEST(FixedStep, OnlyAComponentThatStepsWakesTheEngineForIt) {
    Engine engine;
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    engine.Step(0.005);
    // Update ticks every frame: due now. Without ticks the next fixed step is what is due.
    EXPECT_EQ(engine.SecondsUntilDue(), 0.0);
    s->tickEnabled(false);
    EXPECT_EQ(engine.SecondsUntilDue(), Engine::kNever);
    class OnlyFixed : public Component {
      public:
        void FixedUpdate() override {}
    };
    GameObject::Create("f")->AddComponent<OnlyFixed>();
    engine.Step(0.005);  // its start
    EXPECT_NEAR(engine.SecondsUntilDue(), Engine::kDefaultFixedDeltaTime - 0.01, 1e-9);
    engine.timeScale(0.5f);
    EXPECT_NEAR(engine.SecondsUntilDue(), (Engine::kDefaultFixedDeltaTime - 0.01) / 0.5, 1e-9);
}
