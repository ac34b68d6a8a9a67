// Tween timing at the fixed step (completion frames, end values, leftover time through chains),
// the default ease against its formula, loops, real time at time scale 0, kills, delays, targets
// that die, and callbacks that change the tween list while it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/tasks/FrameTask.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {

// Plays tweens on real scene objects by stepping an Engine a sixtieth of a second at a time, then
// compares positions, scales and callback counts with values worked out by hand. The fixture owns
// the engine and refers to the one TweenEngine instance; tests make tweens through it, step, and
// read the results from the targets or from the returned handles. Callbacks write to locals
// captured by reference, often the loop's frame counter, which is how a completion is tied to the
// step it happened in. Handles may be dropped without stopping their tweens. Parameterised cases
// cover the ease formulas, completion frames, loops and ways to kill.
constexpr double kStep = 1.0 / 60.0;

class TweenTest : public ::testing::Test {
  protected:
    // Declared before tweens because members are built in that order: the engine must exist when
    // Instance() is called on the next line.
    Engine engine;
    TweenEngine& tweens = TweenEngine::Instance();

    // Steps until `done` turns true (at most `limit` frames); answers the frame it turned true in,
    // counted from the first step of this call, or -1.
    template <class F>
    int StepUntil(F done, int limit = 1000) {
        // The condition is tested after a step, so even one that is true beforehand costs a step
        // and gives 1.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(kStep);
            if (done()) return i;
        }
        return -1;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    Transform* MakeObject(const std::string& name = "o") {
        return GameObject::Create(name)->transform();
    }
};

// Worked out apart from EaseValue, so the frame-by-frame tests do not check the engine against
// itself. At p = 0.2 it gives 1 - 0.8 * 0.8 = 0.36.
double OutQuad(double p) {
    return 1.0 - (1.0 - p) * (1.0 - p);
}

// ---- ease curves ----

struct EaseCase {
    Ease ease;
    double t;
    double expected;
    // GoogleTest finds this by argument lookup and prints the case with it, instead of dumping the
    // bytes of the struct.
    friend void PrintTo(const EaseCase& c, std::ostream* os) {
        *os << EaseName(c.ease) << "@" << c.t;
    }
};

class EaseFormula : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseFormula, MatchesClosedForm) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-12) << EaseName(c.ease) << " at " << c.t;
}

const double kPi = std::acos(-1.0);

// The expected values are closed forms at points that reach different branches. OutBounce is
// sampled in its first arc (0.2, below 1 / 2.75), its second (0.5) and its last (0.95, above 2.5 /
// 2.75). InBounce at 0.8 mirrors the first of these: 1 - 0.3025 = 0.6975. InSine at 2/3 is 1 -
// cos(60 degrees) = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseFormula,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3, 0.3}, EaseCase{Ease::InQuad, 0.5, 0.25},
        EaseCase{Ease::OutQuad, 0.5, 0.75}, EaseCase{Ease::OutQuad, 0.2, 0.36},
        EaseCase{Ease::InOutQuad, 0.25, 0.125}, EaseCase{Ease::InOutQuad, 0.75, 0.875},
        EaseCase{Ease::InCubic, 0.5, 0.125}, EaseCase{Ease::OutCubic, 0.5, 0.875},
        EaseCase{Ease::InOutCubic, 0.25, 0.0625}, EaseCase{Ease::InQuart, 0.5, 0.0625},
        EaseCase{Ease::OutQuint, 0.5, 0.96875}, EaseCase{Ease::InSine, 2.0 / 3.0, 0.5},
        EaseCase{Ease::OutSine, 1.0 / 3.0, 0.5}, EaseCase{Ease::InOutSine, 0.5, 0.5},
        EaseCase{Ease::InExpo, 0.5, 0.03125}, EaseCase{Ease::OutExpo, 0.5, 0.96875},
        EaseCase{Ease::OutCirc, 0.5, std::sqrt(0.75)},
        EaseCase{Ease::InBack, 0.5, 2.70158 * 0.125 - 1.70158 * 0.25},
        EaseCase{Ease::OutBack, 0.5, 1.0 - 2.70158 * 0.125 + 1.70158 * 0.25},
        EaseCase{Ease::OutBounce, 0.2, 7.5625 * 0.04},
        EaseCase{Ease::OutBounce, 0.5, 7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75},
        EaseCase{Ease::OutBounce, 0.95,
                 7.5625 * (0.95 - 2.625 / 2.75) * (0.95 - 2.625 / 2.75) + 0.984375},
        EaseCase{Ease::InBounce, 0.8, 1.0 - 7.5625 * 0.04},
        EaseCase{Ease::OutElastic, 0.5,
                 std::pow(2.0, -5.0) * std::sin(4.25 * 2.0 * kPi / 3.0) + 1.0}));

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
    // Walks the enum by number, so it relies on the curves being contiguous, with Linear first and
    // InOutBounce last. A curve added outside that range would not be visited.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        const Ease ease = Ease(e);
        // Compared exactly, not within a tolerance: a tween that ends must land on its end value
        // to the last bit.
        EXPECT_EQ(EaseValue(ease, 0.0), 0.0) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.0), 1.0) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, -0.5), 0.0) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.5), 1.0) << EaseName(ease);
    }
}

// Checks two identities. In(t) = 1 - Out(1 - t): InQuad(0.3) is 0.09 and OutQuad(0.7) is 0.91.
// InOut(t) + InOut(1 - t) = 1: InOutQuad(0.1) is 0.02 and InOutQuad(0.9) is 0.98.
TEST(Ease, InIsOutMirroredAndInOutIsSymmetric) {
    const Ease triples[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& tr : triples) {
        for (double t : {0.1, 0.3, 0.45, 0.7, 0.9}) {
            EXPECT_NEAR(EaseValue(tr[0], t), 1.0 - EaseValue(tr[1], 1.0 - t), 1e-9)
                << EaseName(tr[0]) << " at " << t;
            EXPECT_NEAR(EaseValue(tr[2], t) + EaseValue(tr[2], 1.0 - t), 1.0, 1e-9)
                << EaseName(tr[2]) << " at " << t;
        }
    }
}

// ---- completion frames ----

struct FrameCase {
    float duration;
    int frame;  // the step (from the one after the tween was made) in which it completes
    friend void PrintTo(const FrameCase& c, std::ostream* os) {
        *os << c.duration << "s->frame " << c.frame;
    }
};

// Takes WithParamInterface and not TestWithParam, because TweenTest already derives from
// testing::Test and a second Test base would be ambiguous.
class CompletionFrame : public TweenTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(CompletionFrame, EndValueExactlyOnTheFrameElapsedReachesDuration) {
    const FrameCase c = GetParam();
    Transform* t = MakeObject();
    t->localPosition(Vector3(1, 2, 3));
    const Vector3 to(-4.5f, 0.1f, 7.3f);
    // Declared outside the loop and captured by reference, so the callback reads the number of the
    // step now running.
    int completedAt = -1, completions = 0, frame = 0;
    tweens.LocalMove(t, to, c.duration).OnComplete([&] {
        completedAt = frame;
        ++completions;
    });
    // The five extra steps would expose a second completion.
    for (frame = 1; frame <= c.frame + 5; ++frame) {
        engine.Step(kStep);
        if (frame < c.frame) {
            // Holds even in the longest case: one frame before the end of 6 s, OutQuad leaves 5.5
            // / (360 * 360), about 0.00004, which a float near 4.5 can still tell apart.
            EXPECT_NE(t->localPosition().x, to.x) << "frame " << frame;
        }
    }
    EXPECT_EQ(completedAt, c.frame);
    EXPECT_EQ(completions, 1);
    const Vector3 p = t->localPosition();
    // Exact equality, since the last frame must write the end value itself and not an
    // interpolation that comes close to it.
    EXPECT_EQ(p.x, to.x);
    EXPECT_EQ(p.y, to.y);
    EXPECT_EQ(p.z, to.z);
}

// The frame is the duration times 60, rounded up: 0.26 s is 15.6, so 16. As a float 0.2 lies a
// hair above 0.2, yet it must end in frame 12 and not 13, so float error may not cost a frame. A
// duration of 0 still takes one step to complete.
INSTANTIATE_TEST_SUITE_P(FixedStep, CompletionFrame,
                         ::testing::Values(FrameCase{0.15f, 9}, FrameCase{0.25f, 15},
                                           FrameCase{0.2f, 12}, FrameCase{0.35f, 21},
                                           FrameCase{0.4f, 24}, FrameCase{0.5f, 30},
                                           FrameCase{1.0f, 60}, FrameCase{6.0f, 360},
                                           FrameCase{1.0f / 60.0f, 1}, FrameCase{0.26f, 16},
                                           FrameCase{0.0f, 1}));

TEST_F(TweenTest, DefaultEaseIsOutQuadFrameByFrame) {
    Transform* t = MakeObject();
    auto tw = tweens.LocalMoveX(t, 10.0f, 0.25f);
    // Stops one frame short of completion, while the handle is still active. Frame 3 is at 3/15 =
    // 0.2 of the way, so x is 10 * 0.36 = 3.6.
    for (int k = 1; k < 15; ++k) {
        engine.Step(kStep);
        EXPECT_NEAR(t->localPosition().x, 10.0 * OutQuad(k / 15.0), 1e-4) << "frame " << k;
        EXPECT_NEAR(tw.Elapsed(), k * kStep, 1e-6);
    }
}

TEST_F(TweenTest, OtherEaseFollowsItsCurve) {
    Transform* t = MakeObject();
    tweens.LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
    Steps(6);
    // 6 steps are 0.1 s of 0.5 s, and with a linear ease the value equals that fraction.
    EXPECT_NEAR(t->localPosition().x, 0.2, 1e-5);
}

// A tween made in a component's Update (before the tween phase) still counts from that frame.
class StartsTweenInUpdate : public Component {
  public:
    // Set by the test after AddComponent and before the first step, so that Update meets it on the
    // chosen frame.
    int startFrame = 0;
    int completedFrame = -1;
    void Update() override {
        if (Time::frameCount() != startFrame) return;
        TweenEngine::Instance().LocalMoveY(transform(), 1.0f, 0.25f).OnComplete([this] {
            completedFrame = Time::frameCount();
        });
    }
};

TEST_F(TweenTest, TweenMadeDuringUpdateCompletesDurationLater) {
    auto* c = GameObject::Create("u")->AddComponent<StartsTweenInUpdate>();
    c->startFrame = 3;
    Steps(40);
    // The tween phase of frame 3 comes after the Update that made the tween and must not advance
    // it; if it did, the end would fall in frame 17 and not 18.
    EXPECT_EQ(c->completedFrame, 3 + 15);
}

// ---- chains and leftover time ----

TEST_F(TweenTest, ChainedTweensKeepTheirSummedTimeline) {
    // Each 0.26 s tween alone takes 16 frames (15.6 rounded up); three chained through
    // OnComplete take 0.78 s = 46.8 frames, so they end in frame 47, not 48.
    Transform* t = MakeObject();
    int frame = 0, ends = 0, lastAt = -1;
    // A named std::function, because the lambda has to pass itself on as the next completion
    // callback. It captures itself by reference and must outlive the chain. The ends fall at 15.6,
    // 31.2 and 46.8 frames, hence in frames 16, 32 and 47: each link starts with the time its
    // predecessor left over.
    std::function<void()> next = [&] {
        if (++ends == 3) {
            lastAt = frame;
            return;
        }
        tweens.LocalMoveX(t, float(ends + 1), 0.26f).OnComplete(next);
    };
    tweens.LocalMoveX(t, 1.0f, 0.26f).OnComplete(next);
    for (frame = 1; frame <= 60; ++frame) engine.Step(kStep);
    EXPECT_EQ(lastAt, 47);
    EXPECT_EQ(t->localPosition().x, 3.0f);
}

// The pour's timeline built from tweens and frame-task waits the way the game chains them: a
// 0.25 s move, one 1 s layer with its wait, a 0.4 s pause, a 0.25 s rise and a 0.15 s descent
// end 2.05 s (123 frames) after the tap.
class PourTimeline : public Component {
  public:
    // The timeline runs from Update, which makes the first move in this frame, through that move's
    // completion, which starts Drain, to the descent's callback, which records endFrame.
    int tapFrame = 0;
    int endFrame = -1;
    FrameTask Drain() {
        // Runs beside the 1 s wait below and adds nothing to the timeline; amount goes from 1 to 0
        // meanwhile.
        TweenEngine::Instance().To(
            this, [this] { return amount; }, [this](float v) { amount = v; }, 0.0f, 1.0f);
        co_await WaitForSeconds{1.0f};
        co_await WaitForSeconds{0.4f};
        // Turns back during the rise and takes the same 0.25 s, so only the rise counts towards
        // the sum.
        TweenEngine::Instance().LocalRotate(transform(), Vector3(0, 0, 0), 0.25f);
        TweenEngine::Instance().LocalMoveY(transform(), 1.0f, 0.25f).OnComplete([this] {
            TweenEngine::Instance().LocalMoveY(transform(), 0.0f, 0.15f).OnComplete([this] {
                endFrame = Time::frameCount();
            });
        });
    }
    void Update() override {
        if (Time::frameCount() != tapFrame) return;
        TweenEngine::Instance().LocalMoveX(transform(), 2.0f, 0.25f).OnComplete([this] {
            // Called from inside the tween phase; the task runs at once to its first wait, so the
            // layer's tween is made in the frame the move ends.
            StartTask(Drain());
        });
    }
    float amount = 1.0f;
};

TEST_F(TweenTest, PourTimelineEndsExactlyOnItsSummedDuration) {
    auto* c = GameObject::Create("tube")->AddComponent<PourTimeline>();
    c->tapFrame = 2;
    Steps(200);
    // The parts are 15 + 60 + 24 + 15 + 9 = 123 frames, each a whole number, so one frame lost at
    // any handover between tween and task would show.
    EXPECT_EQ(c->endFrame, 2 + 123);
    EXPECT_EQ(c->amount, 0.0f);
}

// ---- loops ----

TEST_F(TweenTest, EndlessRestartLoopsStartOverAndNeverComplete) {
    Transform* t = MakeObject();
    bool completed = false;
    auto tw = tweens.Scale(t, 1.2f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Restart)
                  .OnComplete([&] { completed = true; });
    t->localScale(Vector3::one());
    // Each loop lasts 30 steps. Halfway the scale is 1 + 0.2 / 2 = 1.1, and on the boundary it
    // already shows the start of the next loop, 1.0, and not the end of the last, 1.2.
    for (int loop = 0; loop < 4; ++loop) {
        Steps(15);
        EXPECT_NEAR(t->localScale().x, 1.1, 1e-5) << "loop " << loop;
        Steps(15);
        EXPECT_NEAR(t->localScale().x, 1.0, 1e-5) << "loop " << loop;  // restarted
        EXPECT_EQ(tw.CompletedLoops(), loop + 1);
    }
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(completed);
}

// A front end that plays the endless pulses itself holds them: held, they want no frames and
// stand still; let go, they are where they would have been had they run all along.
class HeldPulse : public TweenTest, public ::testing::WithParamInterface<LoopType> {};

TEST_P(HeldPulse, StandsStillWhileHeldAndCatchesUpWhenLetGo) {
    const LoopType type = GetParam();
    Transform* t = MakeObject();
    // Sets how often endless tweens want a frame when nothing else runs; SecondsUntilDue reports
    // this period below.
    tweens.endlessFramePeriod(1.0 / 30.0);
    tweens.Scale(t, 1.5f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, type);
    // The value after `seconds` of running, loop by loop.
    auto expected = [type](double seconds) {
        // The small term keeps a time that is a whole number of loops from falling into the loop
        // before through rounding. For 3.05 s the quotient is 6.1: loop 6 is even and so runs
        // forwards, p is 0.1 and the scale 1.05.
        const int loop = static_cast<int>(std::floor(seconds / 0.5 + 1e-9));
        double p = seconds / 0.5 - loop;
        if (type == LoopType::Yoyo && loop % 2 == 1) p = 1.0 - p;
        return 1.0 + 0.5 * p;
    };
    std::vector<TweenEngine::EndlessScale> pulses;
    EXPECT_FALSE(tweens.EndlessScales(pulses)) << "not started yet";
    Steps(40);  // 2/3 s: into the second loop
    ASSERT_TRUE(tweens.EndlessScales(pulses));
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].target, t);
    EXPECT_EQ(pulses[0].from, Vector3::one());
    EXPECT_EQ(pulses[0].to, Vector3(1.5f, 1.5f, 1.5f));
    // Time within the current loop: 40 steps are 0.667 s, less one loop of 0.5 s. It counts
    // forwards for a yoyo too, whose direction is told by reversed.
    EXPECT_NEAR(pulses[0].elapsed, 40 * kStep - 0.5, 1e-6);
    EXPECT_EQ(pulses[0].reversed, type == LoopType::Yoyo);
    EXPECT_NEAR(engine.SecondsUntilDue(), 1.0 / 30.0, 1e-9);

    tweens.HoldEndless(true);
    const float held = t->localScale().x;
    // With every running tween held there is nothing to wake up for.
    EXPECT_EQ(engine.SecondsUntilDue(), Engine::kNever);
    engine.Step(2.3);  // a long sleep, then a few frames that changed nothing
    Steps(5);
    EXPECT_EQ(t->localScale().x, held);
    EXPECT_FALSE(engine.lastFrameActive());

    tweens.HoldEndless(false);
    // Read with no step in between, so letting go writes the caught-up value itself. The hold
    // spanned 5 steps and 2.3 s, which with the 40 steps before makes 3.05 s, and the long step
    // counts in full.
    EXPECT_NEAR(t->localScale().x, expected(45 * kStep + 2.3), 1e-4);
    EXPECT_NEAR(engine.SecondsUntilDue(), 1.0 / 30.0, 1e-9);
    Steps(7);
    EXPECT_NEAR(t->localScale().x, expected(52 * kStep + 2.3), 1e-4);

    // A tween that ends runs beside held pulses as ever, and while it runs they cannot be
    // handed over.
    tweens.HoldEndless(true);
    Transform* other = MakeObject("other");
    tweens.LocalMoveX(other, 1.0f, 0.1f);
    // A tween with an end wants the next frame at once, so the endless period no longer decides.
    EXPECT_EQ(engine.SecondsUntilDue(), 0.0);
    EXPECT_FALSE(tweens.EndlessScales(pulses));
    Steps(6);
    EXPECT_EQ(other->localPosition().x, 1.0f);
    // The move took 0.1 s, 6 steps; once it has ended the held pulses can be handed over again.
    EXPECT_TRUE(tweens.EndlessScales(pulses));
}

INSTANTIATE_TEST_SUITE_P(Loops, HeldPulse, ::testing::Values(LoopType::Restart, LoopType::Yoyo));

// A pulse paused when the hold begins is not held: played again meanwhile, it runs on from where
// it stood, and letting the hold go does not leap it by the whole hold.
TEST_F(TweenTest, APulsePausedWhenTheHoldBeginsRunsOnFromWhereItStood) {
    Transform* t = MakeObject();
    tweens.endlessFramePeriod(1.0 / 30.0);
    Tween pulse = tweens.Scale(t, 1.5f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    Steps(3);
    // The order matters: the pulse must be paused before the hold begins, because the hold takes
    // only the pulses running at that moment.
    pulse.Pause();
    tweens.HoldEndless(true);
    engine.Step(2.3);
    const float before = t->localScale().x;
    pulse.Play();
    Steps(2);
    const float played = t->localScale().x;
    // The 5 steps played in all stay inside the first loop of 30, so the growth is linear with no
    // wrap: 2 steps of 0.5 s add 0.5 / 15, about 0.033.
    EXPECT_NEAR(played, before + 0.5f * static_cast<float>(2 * kStep / 0.5), 1e-4);
    tweens.HoldEndless(false);
    EXPECT_NEAR(t->localScale().x, played, 1e-6) << "leapt by the time it spent paused";
}

struct LoopCase {
    int loops;
    LoopType type;
    // 15 frames per loop of 0.25 s, times the number of loops, where a count of 0 plays once like
    // 1.
    int completionFrame;
    // Restart always ends at the target. Yoyo does so after an odd number of loops and returns to
    // the start, 0, after an even one.
    float endValue;
    friend void PrintTo(const LoopCase& c, std::ostream* os) {
        *os << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart");
    }
};

class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, FiniteLoopsEndOnTheLastLoopsEnd) {
    const LoopCase c = GetParam();
    Transform* t = MakeObject();
    int frame = 0, completedAt = -1;
    tweens.LocalMoveX(t, 4.0f, 0.25f).SetLoops(c.loops, c.type).OnComplete([&] {
        completedAt = frame;
    });
    // Goes well past the longest case, 45 frames, so a tween that ended late would still be caught
    // with its frame number.
    for (frame = 1; frame <= 100; ++frame) engine.Step(kStep);
    EXPECT_EQ(completedAt, c.completionFrame);
    EXPECT_EQ(t->localPosition().x, c.endValue);
}

INSTANTIATE_TEST_SUITE_P(FixedStep, Loops,
                         ::testing::Values(LoopCase{0, LoopType::Restart, 15, 4.0f},
                                           LoopCase{1, LoopType::Yoyo, 15, 4.0f},
                                           LoopCase{3, LoopType::Restart, 45, 4.0f},
                                           LoopCase{2, LoopType::Yoyo, 30, 0.0f},
                                           LoopCase{3, LoopType::Yoyo, 45, 4.0f}));

TEST_F(TweenTest, YoyoRunsBackTheSameCurve) {
    Transform* t = MakeObject();
    tweens.LocalMoveX(t, 1.0f, 0.25f).SetLoops(2, LoopType::Yoyo);
    Steps(15 + 5);
    // 5 frames into the way back, the value is that of frame 10 on the way out: 1 - 1/9, about
    // 0.889. Easing the return afresh from the far end would give 1 - 5/9, about 0.444.
    EXPECT_NEAR(t->localPosition().x, OutQuad(10.0 / 15.0), 1e-5);
}

// ---- clocks ----

TEST_F(TweenTest, RealtimeTweenPlaysAtTimeScaleZeroAndScaledOneWaits) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    engine.timeScale(0.0f);
    int frame = 0, realAt = -1;
    bool scaledDone = false;
    // SetUpdate(true) puts this tween on real time; the one below keeps the default scaled clock.
    tweens.Scale(a, 0.0f, 0.25f).SetUpdate(true).OnComplete([&] { realAt = frame; });
    auto scaled = tweens.Scale(b, 0.0f, 0.25f).OnComplete([&] { scaledDone = true; });
    for (frame = 1; frame <= 100; ++frame) engine.Step(kStep);
    EXPECT_EQ(realAt, 15);
    EXPECT_EQ(a->localScale().x, 0.0f);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(b->localScale().x, 1.0f);
    engine.timeScale(0.5f);  // half speed: 30 frames
    // At scale 0.5 each step adds 1/120 s, and the whole 0.25 s is still to run because nothing
    // counted at scale 0.
    EXPECT_EQ(StepUntil([&] { return scaledDone; }), 30);
}

// ---- kills ----

TEST_F(TweenTest, KillWithoutCompleteStopsWhereItIsAndCallsNothing) {
    Transform* t = MakeObject();
    int completes = 0, updates = 0;
    auto tw = tweens.LocalMoveX(t, 1.0f, 0.5f).OnComplete([&] { ++completes; }).OnUpdate([&] {
        ++updates;
    });
    Steps(10);
    const float x = t->localPosition().x;
    tw.Kill();
    Steps(40);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completes, 0);
    // One update for each step before the kill, and none from the kill itself or the 40 steps
    // after it.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(t->localPosition().x, x);
    tw.Kill(true);  // a dead handle is ignored
    EXPECT_EQ(completes, 0);
}

struct KillCompleteCase {
    int loops;
    LoopType type;
    // The end of the last loop, as if the tween had played out: 3 for one loop, 0 for two yoyo
    // loops. An endless tween has no last loop and lands on its target.
    float finalValue;
    friend void PrintTo(const KillCompleteCase& c, std::ostream* os) {
        *os << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart");
    }
};

class KillComplete : public TweenTest, public ::testing::WithParamInterface<KillCompleteCase> {};

TEST_P(KillComplete, JumpsToTheFinalValueAndCallsCompleteOnce) {
    const KillCompleteCase c = GetParam();
    Transform* t = MakeObject();
    int completes = 0;
    auto tw =
        tweens.LocalMoveX(t, 3.0f, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    // The kill comes 4 steps into a loop of 30, so the final value can only come from the jump.
    Steps(4);
    tw.Kill(true);
    EXPECT_EQ(t->localPosition().x, c.finalValue);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
    Steps(60);
    // Runs on past the natural end at 30 frames, where a tween that had survived would complete a
    // second time.
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, KillComplete,
                         ::testing::Values(KillCompleteCase{1, LoopType::Restart, 3.0f},
                                           KillCompleteCase{2, LoopType::Yoyo, 0.0f},
                                           KillCompleteCase{-1, LoopType::Yoyo, 3.0f}));

TEST_F(TweenTest, KillTweensOfAGameObjectStopsItsTransformAndComponentTweens) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    float value = 0.0f;
    int completes = 0;
    auto onDone = [&] { ++completes; };
    tweens.Scale(a, 2.0f, 0.5f).OnComplete(onDone);
    tweens
        .To(
            a, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
        .OnComplete(onDone);
    auto other = tweens.Scale(b, 2.0f, 0.5f);
    EXPECT_TRUE(tweens.IsTweening(a->gameObject()));
    // Both tweens name the Transform as their target, yet they are found through its game object.
    // The result is the number killed.
    EXPECT_EQ(tweens.KillTweensOf(a->gameObject()), 2);
    EXPECT_FALSE(tweens.IsTweening(a->gameObject()));
    EXPECT_TRUE(other.IsActive());
    // More than the 30 frames a tween here lasts: b's reaches its end, while a's scale and value
    // must still be where they began.
    Steps(40);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(a->localScale().x, 1.0f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(b->localScale().x, 2.0f);
}

TEST_F(TweenTest, KillTweensOfWithCompleteFinishesThem) {
    Transform* a = MakeObject();
    int completes = 0;
    tweens.Scale(a, 2.0f, 0.5f).OnComplete([&] { ++completes; });
    // Passing true finishes the tweens with no step taken, and here the target is the Transform
    // itself and not its game object.
    EXPECT_EQ(tweens.KillTweensOf(a, true), 1);
    EXPECT_EQ(a->localScale().y, 2.0f);
    EXPECT_EQ(completes, 1);
}

// ---- kills between frames ----

enum class KillPath {
    TweensOf,
    TweensOfComplete,
    Handle,
    HandleComplete,
    CompleteKillsSiblings,
    All
};

struct ResetCase {
    const char* name;
    KillPath path;
};

class Resets : public TweenTest, public ::testing::WithParamInterface<ResetCase> {};

// A level reset without a frame in between: three tweens of one object made and killed, a
// thousand times. What was killed before must not pile up.
TEST_P(Resets, ManyResetsWithoutAFrameHoldNoMoreThanTheLiveTweens) {
    const KillPath path = GetParam().path;
    Transform* t = MakeObject("tube");
    float value = 0.0f;
    int completes = 0;
    for (int reset = 0; reset < 1000; ++reset) {
        std::vector<Tween> made = {
            tweens.LocalMove(t, Vector3(1, 2, 3), 0.25f), tweens.Scale(t, 2.0f, 0.25f),
            tweens.To(
                t, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f)};
        for (Tween& tw : made) {
            // Everything but path is captured by reference, which is fine because these tweens are
            // dead before the pass over reset ends.
            tw.OnComplete([&, path] {
                ++completes;
                // Kills from inside a completion: the first tween's callback ends the other two,
                // so the later Kill(true) calls meet dead handles and complete nothing.
                if (path == KillPath::CompleteKillsSiblings) tweens.KillTweensOf(t);
            });
        }
        switch (path) {
            case KillPath::TweensOf:
                ASSERT_EQ(tweens.KillTweensOf(t->gameObject()), 3);
                break;
            case KillPath::TweensOfComplete:
                ASSERT_EQ(tweens.KillTweensOf(t, true), 3);
                break;
            case KillPath::Handle:
            case KillPath::HandleComplete:
            case KillPath::CompleteKillsSiblings:
                for (Tween& tw : made) tw.Kill(path != KillPath::Handle);
                break;
            case KillPath::All:
                tweens.KillAll();
                break;
        }
        ASSERT_EQ(tweens.ActiveCount(), 0);
    }
    const bool completing = path == KillPath::TweensOfComplete || path == KillPath::HandleComplete;
    // Three tweens over 1000 resets give 3000 completions when each is completed, 1000 when the
    // first kills its siblings, and none for the plain kills and KillAll.
    EXPECT_EQ(completes, completing ? 3000 : path == KillPath::CompleteKillsSiblings ? 1000 : 0);
    // 3000 tweens were made with no frame to tidy up in, so dead entries have to be dropped as new
    // ones are made. The bound is twice the three that live at once.
    EXPECT_LE(tweens.StoredCount(), 6u);
    Steps(2);
    EXPECT_LE(tweens.StoredCount(), 6u);
}

INSTANTIATE_TEST_SUITE_P(
    KillPaths, Resets,
    ::testing::Values(ResetCase{"KillTweensOf", KillPath::TweensOf},
                      ResetCase{"KillTweensOfComplete", KillPath::TweensOfComplete},
                      ResetCase{"HandleKill", KillPath::Handle},
                      ResetCase{"HandleKillComplete", KillPath::HandleComplete},
                      ResetCase{"CompletionKillsSiblings", KillPath::CompleteKillsSiblings},
                      ResetCase{"KillAll", KillPath::All}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- delay ----

TEST_F(TweenTest, DelayHoldsThenStartsFromTheValueAtThatMoment) {
    Transform* t = MakeObject();
    int frame = 0, completedAt = -1;
    tweens.LocalMoveX(t, 10.0f, 0.25f).SetDelay(0.1f).SetEase(Ease::Linear).OnComplete([&] {
        completedAt = frame;
    });
    for (frame = 1; frame <= 6; ++frame) {
        engine.Step(kStep);
        // A waiting tween must not write: x stays 0 up to frame 3 and then keeps the 4 that the
        // line below puts there.
        EXPECT_EQ(t->localPosition().x, frame <= 3 ? 0.0f : 4.0f) << frame;
        if (frame == 3) t->localPosition(Vector3(4, 0, 0));
    }
    engine.Step(kStep);  // frame 7: one frame into the move, which starts from 4
    // The 6 remaining units over 15 frames give 0.4 per frame, so 4.4. Had the start been read
    // when the tween was made, it would be 10 / 15, about 0.67.
    EXPECT_NEAR(t->localPosition().x, 4.0 + 6.0 / 15.0, 1e-5);
    for (frame = 8; frame <= 30; ++frame) engine.Step(kStep);
    EXPECT_EQ(completedAt, 21);  // 6 frames of delay + 15 of movement
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

// ---- targets that die ----

TEST_F(TweenTest, DestroyedTargetDropsItsTweensWithoutCallbacks) {
    Transform* t = MakeObject();
    auto* owner = GameObject::Create("owner");
    float value = 0.0f;
    int calls = 0;
    auto move = tweens.LocalMoveX(t, 1.0f, 0.5f).OnComplete([&] { ++calls; });
    auto fade = tweens
                    .To(
                        owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                    .OnUpdate([&] { ++calls; });
    GameObject::Destroy(t->gameObject());
    GameObject::Destroy(owner);
    Steps(1);  // destruction happens at the end of this frame, after the tween phase
    // Taken after the step and not before it, since in that frame the targets still exist and the
    // tweens may still run.
    const int callsBefore = calls;
    const float valueBefore = value;
    // Twice the 0.5 s duration, so a surviving tween would have both updated and completed by now.
    Steps(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(value, valueBefore);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// ---- callbacks changing the list ----

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensDuringThePhase) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    Transform* c = MakeObject("c");
    int frame = 0, bCompletes = 0, cMadeAt = -1, cDoneAt = -1;
    Tween later = tweens.LocalMoveX(b, 1.0f, 0.25f);
    tweens.LocalMoveX(a, 1.0f, 0.25f).OnComplete([&] {
        later.Kill();  // made after a, so still ahead in this phase: it must not run
        cMadeAt = frame;
        tweens.LocalMoveX(c, 1.0f, 1.0f / 60.0f).OnComplete([&] { cDoneAt = frame; });
    });
    // The callback above holds later by reference, so it kills this tween and not the one stored
    // first, which runs on without its handle. Both tweens would end in frame 15 as a's does, so a
    // late kill would show as a completion.
    later = tweens.LocalMoveX(b, 2.0f, 0.25f).OnComplete([&] { ++bCompletes; });
    // Declared before it is assigned so that the lambda can refer to it; the first update comes
    // with a step, when the handle is already in place.
    Tween self;
    self = tweens.LocalMoveY(a, 1.0f, 0.5f).OnUpdate([&] { self.Kill(); });
    for (frame = 1; frame <= 20; ++frame) engine.Step(kStep);
    EXPECT_EQ(bCompletes, 0);
    EXPECT_EQ(cMadeAt, 15);
    EXPECT_EQ(cDoneAt, 16);  // a tween made in the phase first moves in the next frame
    EXPECT_FALSE(self.IsActive());
    EXPECT_GT(a->localPosition().y, 0.0f);
    // One step of 30 gives 1 - (29/30)^2, about 0.066; a second step would reach about 0.129 and
    // break this bound.
    EXPECT_LT(a->localPosition().y, 0.1f);  // one step, then killed by its own update
}

// ---- value kinds ----

TEST_F(TweenTest, ZeroDurationWritesAtOnceAndCompletesNextPhase) {
    Transform* t = MakeObject();
    bool done = false;
    tweens.LocalMoveY(t, 2.5f, 0.0f).OnComplete([&] { done = true; });
    // The value is written by the call that makes the tween, but the callback waits for the next
    // step, so a caller can still attach it.
    EXPECT_EQ(t->localPosition().y, 2.5f);
    EXPECT_FALSE(done);
    engine.Step(kStep);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ValueTweensOfEveryKind) {
    auto* owner = GameObject::Create("owner");
    int n = 0;
    std::vector<int> seen;
    Color col(0, 0, 0, 0);
    Vector3 v3;
    Vector2 v2;
    tweens
        .To(
            owner, [&] { return n; }, [&](int x) { n = x; }, 10, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(n); });
    tweens.To(
        owner, [&] { return col; }, [&](Color c) { col = c; }, Color(1, 0.5f, 0.25f, 1), 0.5f);
    tweens.To(
        owner, [&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(1, 2, 3), 0.5f);
    tweens.To(
        owner, [&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(-1, 4), 0.5f);
    // The int tween is at 10 / 6, and its setter receives the nearest whole number, not the
    // truncated 1.
    Steps(10);  // 1.67 rounds to 2
    EXPECT_EQ(n, 2);
    Steps(50);
    EXPECT_EQ(n, 10);
    // One update for each of the 60 steps, the completing one included.
    EXPECT_EQ(seen.size(), 60u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_EQ(col, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(v3.z, 3.0f);
    EXPECT_EQ(v2.y, 4.0f);
}

TEST_F(TweenTest, AnchoredPositionCoordinateLeavesTheOtherAlone) {
    auto* ui = GameObject::CreateUI("ui")->rectTransform();
    ui->anchoredPosition(Vector2(100, 50));
    tweens.AnchorPosX(ui, -200.0f, 2.0f);
    // Half of the 120 frames: x must be strictly between start and end, so it neither stood still
    // nor jumped.
    Steps(60);
    EXPECT_GT(ui->anchoredPosition().x, -200.0f);
    EXPECT_LT(ui->anchoredPosition().x, 100.0f);
    Steps(60);
    EXPECT_EQ(ui->anchoredPosition(), Vector2(-200, 50));
    EXPECT_EQ(ui->anchoredPosition().y, 50.0f);
}

TEST_F(TweenTest, WorldMoveOfAChildLandsOnTheWorldPoint) {
    Transform* parent = MakeObject("p");
    parent->position(Vector3(10, 0, 0));
    parent->localScale(Vector3(2, 2, 2));
    Transform* child = GameObject::Create("c", parent)->transform();
    tweens.Move(child, Vector3(1, 1, 1), 0.25f);
    Steps(15);
    EXPECT_NEAR(child->position().x, 1.0f, 1e-5);
    // The parent's transform is undone to get the local value: (1 - 10) / 2 = -4.5.
    EXPECT_NEAR(child->localPosition().x, -4.5f, 1e-5);
}

TEST_F(TweenTest, LocalRotateTurnsTheShortWayAndLandsOnTheAngles) {
    Transform* t = MakeObject();
    t->localEulerAngles(Vector3(0, 0, 350));
    // From 350 to 30 the short way is 40 degrees up through 360; the long way would be 320 degrees
    // down and show 270 after a quarter.
    tweens.LocalRotate(t, Vector3(0, 0, 30), 1.0f).SetEase(Ease::Linear);
    Steps(15);  // a quarter of the 40 degree turn: 0 degrees
    const float z = t->localEulerAngles().z;
    // Rounding may leave the angle on either side of the wrap, so values just above 0 and just
    // below 360 are both accepted.
    EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
    Steps(45);
    EXPECT_NEAR(t->localEulerAngles().z, 30.0f, 1e-3);
}

TEST(TweenHandle, OutlivingItsEngineIsInert) {
    Tween kept;
    {
        Engine engine;
        kept = TweenEngine::Instance().Scale(GameObject::Create("o")->transform(), 2.0f, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    Engine next;
    // Puts a tween into the new engine, so that a handle told apart by its place in the list alone
    // would wrongly seem alive.
    TweenEngine::Instance().Scale(GameObject::Create("p")->transform(), 2.0f, 1.0f);
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(true);
    // A dead handle answers 0 and not the 1 s it was made with.
    EXPECT_EQ(kept.Duration(), 0.0f);
}

// ---- programming errors ----

TEST_F(TweenTest, BadArgumentsThrow) {
    Transform* t = MakeObject();
    EXPECT_THROW(tweens.LocalMove(nullptr, Vector3(), 1.0f), std::invalid_argument);
    EXPECT_THROW(tweens.LocalMove(t, Vector3(), -1.0f), std::invalid_argument);
    EXPECT_THROW(tweens.To(
                     nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f),
                 std::invalid_argument);
    auto tw = tweens.LocalMove(t, Vector3(), 1.0f);
    // -1 is the one negative count allowed, meaning endless, so -2 is the nearest value that must
    // be refused.
    EXPECT_THROW(tw.SetLoops(-2), std::invalid_argument);
    EXPECT_THROW(tw.SetDelay(-0.1f), std::invalid_argument);
    // A default-made handle belongs to no tween and behaves like a dead one.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();  // harmless
}

}  // namespace
