// Tests of Helper: clock texts, weighted choice, rolls, shuffling, character filter, dates.
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Helper.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/ui/Text.h"

namespace {

// Checks the Helper functions one group at a time, mostly against results worked out beside the
// call. Where a function draws random numbers, the test copies the generator first and takes the
// same draws from the copy, so the copy must be made before the call and the draws must follow in
// the same order. Tests of waits and typed text need a running Engine and count frames of 1/60
// second. Tables of cases feed the clock, text and weekday tests.
struct TimerCase {
    int secs;
    const char* text;
};

class FormatTimerTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(FormatTimerTest, WritesClockText) {
    EXPECT_EQ(Helper::FormatTimer(GetParam().secs), GetParam().text);
}

// Hours appear once they are not zero and are not folded into days, so 90061 gives 25 hours.
// Division truncates toward zero, so each part of a negative time carries its own sign: -65 is -1
// minute and -5 seconds. The sign is not counted in the two digits.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTimerTest,
                         ::testing::Values(TimerCase{0, "00:00"}, TimerCase{59, "00:59"},
                                           TimerCase{3599, "59:59"}, TimerCase{3600, "01:00:00"},
                                           TimerCase{90061, "25:01:01"}, TimerCase{-30, "00:-30"},
                                           TimerCase{-65, "-01:-05"}, TimerCase{-3600, "-01:00:00"},
                                           TimerCase{-3661, "-01:-01:-01"}));

struct TextCase {
    const char* in;
    const char* out;
};

class RemoveSpecialCharacterTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RemoveSpecialCharacterTest, KeepsLettersDigitsAndDash) {
    EXPECT_EQ(Helper::RemoveSpecialCharacter(GetParam().in), GetParam().out);
}

// One dash stands for one UTF-16 unit, not for one byte. In the last case the literal is split
// because b is a hex digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveSpecialCharacterTest,
    ::testing::Values(TextCase{"a b_c-1", "a-b-c-1"}, TextCase{"", ""},
                      TextCase{"AZaz09-", "AZaz09-"}, TextCase{"x.y/z!", "x-y-z-"},
                      TextCase{"caf\xC3\xA9", "caf-"},       // e acute: one character
                      TextCase{"\xE2\x82\xAC", "-"},         // euro sign
                      TextCase{"a\xF0\x9F\x98\x80", "a--"},  // outside the BMP: two units
                      TextCase{"\xFF"
                               "b",
                               "-b"}));  // a stray byte

// The weights are overwritten by their running sums: 2, 3 becomes 2, 5, and a second call makes it
// 2, 7. A list that is used again therefore no longer has its first weights.
TEST(HelperRandomSystem, SumsWeightsInPlaceAndAgain) {
    std::vector<std::vector<float>> rates{{1, 2}, {2, 3}};
    Helper::RandomSystem(rates);
    EXPECT_EQ(rates[0][1], 2.0f);
    EXPECT_EQ(rates[1][1], 5.0f);
    Helper::RandomSystem(rates);
    EXPECT_EQ(rates[1][1], 7.0f);
}

// With weights 2 and 3 the sums are 2 and 5. A draw of 1.9 picks outcome 1, and a draw of exactly
// 2 picks outcome 2, because the sum must lie above the draw. A draw equal to the total finds no
// sum and falls back to the first outcome.
TEST(HelperRandomSystem, PicksFirstRunningSumAboveTheDraw) {
    int seen[3] = {0, 0, 0};
    for (int seed = 0; seed < 200; ++seed) {
        Random::InitState(seed);
        RandomGenerator copy = Random::Shared();
        const float r = copy.Range(0.0f, 5.0f);
        std::vector<std::vector<float>> rates{{1, 2}, {2, 3}};
        const int got = Helper::RandomSystem(rates);
        EXPECT_EQ(got, r < 2.0f ? 1 : (r < 5.0f ? 2 : 1)) << "draw " << r;
        ++seen[got];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// Outcomes are cut toward zero, not rounded: -3.7 becomes -3 and 4.9 becomes 4.
TEST(HelperRandomSystem, TruncatesOutcomeAndFallsBackToFirst) {
    std::vector<std::vector<float>> zero{{-3.7f, 0}, {9, 0}};
    EXPECT_EQ(Helper::RandomSystem(zero), -3);  // the draw is 0, no sum lies above it
    std::vector<std::vector<float>> one{{4.9f, 1}};
    EXPECT_EQ(Helper::RandomSystem(one), 4);
}

// Both a missing outcome and a missing weight are out of range. The value 3e9 does not fit a
// 32-bit int, so it is rejected rather than converted.
TEST(HelperRandomSystem, RejectsMalformedLists) {
    std::vector<std::vector<float>> empty;
    EXPECT_THROW(Helper::RandomSystem(empty), std::out_of_range);
    std::vector<std::vector<float>> shortArray{{1, 2}, {2}};
    EXPECT_THROW(Helper::RandomSystem(shortArray), std::out_of_range);
    std::vector<std::vector<float>> huge{{3e9f, 1}};
    EXPECT_THROW(Helper::RandomSystem(huge), std::invalid_argument);
}

// A rate wins on draws from 0 up to and including itself, so it has rate + 1 chances in 100: a
// rate of 0 can still win, 99 cannot lose and -1 cannot win.
TEST(HelperRandomResult, ComparesRateWithDrawFrom0To99) {
    Random::InitState(7);
    for (int i = 0; i < 300; ++i) {
        const int rate = i % 101 - 1;  // -1 to 99
        RandomGenerator copy = Random::Shared();
        const int draw = copy.Range(0, 100);
        EXPECT_EQ(Helper::RandomResult_100Percent(rate), rate >= draw);
    }
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(Helper::RandomResult_100Percent(99));
        EXPECT_FALSE(Helper::RandomResult_100Percent(-1));
    }
}

TEST(HelperShuffle, FisherYatesFromTheBackWithOwnGenerator) {
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    std::vector<int> expected = list;
    RandomGenerator copy = Helper::rng();
    // Replays the shuffle: k is drawn from 0 to n - 1 before n shrinks, so an element may be
    // swapped with itself. Ten elements take nine draws.
    for (int n = 10; n > 1;) {
        const int k = copy.Range(0, n);
        --n;
        std::swap(expected[static_cast<size_t>(k)], expected[static_cast<size_t>(n)]);
    }
    const RandomGenerator shared = Random::Shared();
    Helper::Shuffle(list);
    EXPECT_EQ(list, expected);
    // NextUInt advances its generator, so the streams are compared through copies.
    RandomGenerator sharedAfter = Random::Shared();
    RandomGenerator sharedBefore = shared;
    EXPECT_EQ(sharedAfter.NextUInt(), sharedBefore.NextUInt());  // the engine's stream is untouched
}

TEST(HelperShuffle, ShortListsDrawNothing) {
    std::vector<std::string> empty;
    std::vector<std::string> one{"x"};
    RandomGenerator before = Helper::rng();
    Helper::Shuffle(empty);
    Helper::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"x"});
    EXPECT_EQ(Helper::rng().NextUInt(), before.NextUInt());
}

// Each call takes two draws, x first, so the copy is renewed on every pass. The area is a square
// of half-width 2, and its corners lie farther than 2 from the centre.
TEST(HelperGetRandomPos, DrawsXThenYInTheSquare) {
    Random::InitState(11);
    for (int i = 0; i < 50; ++i) {
        RandomGenerator copy = Random::Shared();
        const float dx = copy.Range(-2.0f, 2.0f);
        const float dy = copy.Range(-2.0f, 2.0f);
        const Vector2 p = Helper::GetRandomPos({10, -4}, 2);
        EXPECT_FLOAT_EQ(p.x, 10 + dx);
        EXPECT_FLOAT_EQ(p.y, -4 + dy);
        EXPECT_LE(std::abs(p.x - 10), 2.0f);
        EXPECT_LE(std::abs(p.y + 4), 2.0f);
    }
}

// The span is 90061.9 seconds. Cutting toward zero gives -90061 in the reverse direction, where
// rounding down would give -90062.
TEST(HelperDates, SecondsBetweenTimesDropTheFraction) {
    const Helper::DateTime t0{std::chrono::seconds(1'700'000'000)};
    const auto span = std::chrono::seconds(90061) + std::chrono::milliseconds(900);
    EXPECT_EQ(Helper::GetSecondFromTime(t0, t0 + span), 90061);
    EXPECT_EQ(Helper::GetSecondFromTime(t0 + span, t0), -90061);
    EXPECT_EQ(Helper::GetSecondFromTime(t0, t0), 0);
}

// The largest int has more digits than a float can hold, so a conversion through float would show
// up here.
TEST(HelperDates, SpanFromSecondsIsExact) {
    for (int s : {0, 59, 3600, 90061, -90061, 2147483647}) {
        EXPECT_EQ(Helper::GetTimeSpanFromSecond(s).count(), s);
    }
}

struct WeekCase {
    int day;
    int weekday;
    int start;
};

class StartDayTest : public ::testing::TestWithParam<WeekCase> {};

TEST_P(StartDayTest, StepsBackWithWrap) {
    EXPECT_EQ(Helper::GetStartDayInWeek(GetParam().day, GetParam().weekday), GetParam().start);
}

// The result is the weekday of day 1, counted from 0 to 6. Day 3 on weekday 1 steps back two days,
// past 0, to 6. Days of 1 or less take no step and return the weekday unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, StartDayTest,
                         ::testing::Values(WeekCase{3, 1, 6}, WeekCase{1, 4, 4}, WeekCase{0, 4, 4},
                                           WeekCase{-5, 2, 2}, WeekCase{8, 0, 0}, WeekCase{2, 0, 6},
                                           WeekCase{7, 6, 0}));

// Waits are looked up by value, so 0.0 and -0.0, which compare equal, share one object. Scaled and
// real-time waits of the same length stay separate.
TEST(HelperWait, SameDurationSharesOneWaitPerClock) {
    const WaitForSeconds& a = Helper::Wait(0.5f);
    EXPECT_EQ(&a, &Helper::Wait(0.5f));
    EXPECT_EQ(a.seconds, 0.5f);
    EXPECT_NE(&a, &Helper::Wait(0.25f));
    const WaitForSecondsRealtime& r = Helper::WaitRealTime(0.5f);
    EXPECT_EQ(&r, &Helper::WaitRealTime(0.5f));
    EXPECT_NE(static_cast<const void*>(&a), static_cast<const void*>(&r));
    EXPECT_EQ(&Helper::Wait(0.0f), &Helper::Wait(-0.0f));
}

TEST(HelperWait, SharedWaitPausesATaskForItsDuration) {
    Engine engine;
    struct Host : Component {};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int resumedAt = -1;
    // The counter is passed as a parameter, not captured: a coroutine keeps its parameters, but
    // captures live in the lambda object, which is gone once this statement ends.
    host->StartTask([](int& at) -> FrameTask {
        co_await Helper::Wait(0.25f);
        at = Time::frameCount();
    }(resumedAt));
    for (int i = 0; i < 20; ++i) engine.Step(1.0 / 60.0);
    EXPECT_EQ(resumedAt, 15);
}

class HelperDoText : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    Engine engine;
    Text* label = GameObject::CreateUI("label")->AddComponent<Text>();
};

// Four characters at 0.25 make one second, or 60 frames. The label is emptied at once, before the
// first frame. Each recorded text must begin with the one before it, so letters may be added but
// not changed.
TEST_F(HelperDoText, TypesTheTextOverLengthTimesSpeed) {
    label->text("old");
    Tween t = Helper::DoText(label, "abcd", 0.25f, false);
    EXPECT_EQ(label->text(), "");
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
    }
    EXPECT_EQ(seen.back(), "abcd");
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].compare(0, seen[i - 1].size(), seen[i - 1]), 0) << "prefixes only";
    }
    EXPECT_FALSE(t.IsActive());
}

TEST_F(HelperDoText, RealTimeOptionIgnoresTheTimeScale) {
    Time::timeScale(0.0f);
    Helper::DoText(label, "xy", 0.25f, true);
    Frames(30);
    EXPECT_EQ(label->text(), "xy");
    Helper::DoText(label, "zw", 0.25f, false);
    Frames(30);
    EXPECT_EQ(label->text(), "");
    Time::timeScale(1.0f);
}

// The four accepted texts are the prefixes that end between characters; a cut by bytes would show
// a lone first byte of the accented letter. Thirty frames are 0.5 seconds, enough even at 0.1 per
// byte.
TEST_F(HelperDoText, NeverCutsACharacterInHalf) {
    Helper::DoText(label, "\xC3\xA9t\xC3\xA9", 0.1f, false);  // three characters, five bytes
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
    }
    for (const auto& s : seen) {
        EXPECT_TRUE(s == "" || s == "\xC3\xA9" || s == "\xC3\xA9t" || s == "\xC3\xA9t\xC3\xA9")
            << s;
    }
    EXPECT_EQ(seen.back(), "\xC3\xA9t\xC3\xA9");
}

// Both calls return an inactive tween. Unlike a normal start, the call with empty text does not
// clear the label.
TEST_F(HelperDoText, NothingWithoutLabelOrText) {
    label->text("keep");
    EXPECT_FALSE(Helper::DoText(label, "", 0.1f, false).IsActive());
    EXPECT_FALSE(Helper::DoText(nullptr, "abc", 0.1f, false).IsActive());
    EXPECT_EQ(label->text(), "keep");
}

}  // namespace
