// Tests of SkeletonAnimator: the skeleton format and its errors, starting by name, event and
// completion timing for single and looping plays, and posing the bone objects.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace {

// A fixture builds a puppet with a root and a tip object, loads one small skeleton into its
// animator and logs what the complete and event listeners report. Tests start animations on
// numbered tracks, step the engine a sixtieth of a second at a time, then compare the log lines by
// frame or read the bone transforms back. A separate parameterised suite hands malformed texts
// straight to SkeletonData::Parse and checks that the error names the failing place and the output
// keeps its contents.
constexpr double kStep = 1.0 / 60.0;

// Wave lists its events out of time order and puts one exactly on its end, so the expected logs
// depend on sorting and on an inclusive end. Wave keys only tip and Lift only root, so the two can
// run on separate tracks without sharing a bone. Blink has zero length.
const char* kSkeleton = R"({
  "bones": [{"name": "root", "x": 1, "y": 2, "scaleX": 2},
            {"name": "tip", "rotation": 10}],
  "animations": {
    "Wave": {"duration": 0.5,
             "bones": {"tip": [{"time": 0, "rotation": 0}, {"time": 0.25, "rotation": 40},
                               {"time": 0.5, "rotation": 0}]},
             "events": [{"name": "late", "time": 0.5}, {"name": "start", "time": 0},
                        {"name": "mid", "time": 0.25}]},
    "Lift": {"duration": 1,
             "bones": {"root": [{"time": 0, "y": 0}, {"time": 1, "y": 3, "scaleY": 3}]}},
    "Blink": {"duration": 0}
  }
})";

class SkeletonAnimatorTest : public ::testing::Test {
  protected:
    // The child objects carry the bone names and exist before the skeleton is loaded. Root gets z
    // 5, which no bone data mentions, so a pose that overwrote z would show up.
    SkeletonAnimatorTest() {
        GameObject* go = GameObject::Create("puppet");
        root = GameObject::Create("root", go->transform())->transform();
        tip = GameObject::Create("tip", root)->transform();
        root->localPosition({0, 0, 5});
        animator = go->AddComponent<SkeletonAnimator>();
        EXPECT_TRUE(animator->LoadSkeletonJson(kSkeleton, "test"));
        animator->AddCompleteListener([this](SkeletonAnimator::EntryPtr e) {
            log.push_back("complete " + e->animationName());
        });
        animator->AddEventListener([this](SkeletonAnimator::EntryPtr e, const SkeletonEvent& ev) {
            log.push_back(e->animationName() + ":" + ev.name);
        });
    }
    // Steps frames and answers the log lines each produced, tagged with its frame number.
    std::vector<std::string> Frames(int n) {
        std::vector<std::string> tagged;
        for (int i = 1; i <= n; ++i) {
            // Clearing before each step drops anything logged between frames, so a line tagged
            // with a frame was produced by that step.
            log.clear();
            engine.Step(kStep);
            for (const auto& line : log) tagged.push_back(std::to_string(i) + " " + line);
        }
        log.clear();
        return tagged;
    }

    // Being a member, the engine exists before the constructor body creates scene objects.
    Engine engine;
    Transform* root;
    Transform* tip;
    SkeletonAnimator* animator;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

// At 60 steps a second, 0.25 s falls on frame 15 and 0.5 s on frame 30. The event at time 0 comes
// with the first step, not with SetAnimation, and the event on the end precedes the completion.
// Frames 31 to 40 must add nothing.
TEST_F(SkeletonAnimatorTest, SinglePlayFiresEventsInTimeOrderThenCompletesOnce) {
    auto entry = animator->SetAnimation(0, "Wave", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Frames(40),
              (Lines{"1 Wave:start", "15 Wave:mid", "30 Wave:late", "30 complete Wave"}));
    EXPECT_EQ(entry->completedCount(), 1);
    // Forty frames are about 0.67 s, but the animation time stops at the duration.
    EXPECT_FLOAT_EQ(entry->animationTime(), 0.5f);
    EXPECT_EQ(animator->GetCurrent(0), entry);  // holds its last pose
}

// The frame that ends a pass also begins the next one: frame 30 reports the end event, the
// completion and then the start event of the second pass. Frame 60 does the same, which makes two
// completions.
TEST_F(SkeletonAnimatorTest, LoopCompletesEveryPass) {
    animator->SetAnimation(0, "Wave", true);
    EXPECT_EQ(Frames(60), (Lines{"1 Wave:start", "15 Wave:mid", "30 Wave:late", "30 complete Wave",
                                 "30 Wave:start", "45 Wave:mid", "60 Wave:late", "60 complete Wave",
                                 "60 Wave:start"}));
    EXPECT_EQ(animator->GetCurrent(0)->completedCount(), 2);
}

// A looping animation of zero length completes once per step, so it can't spin forever inside a
// single step. A single play completes in its first frame and stays silent in the next two.
TEST_F(SkeletonAnimatorTest, ZeroLengthAnimationsComplete) {
    animator->SetAnimation(0, "Blink", false);
    EXPECT_EQ(Frames(3), Lines{"1 complete Blink"});
    animator->SetAnimation(0, "Blink", true);
    EXPECT_EQ(Frames(2), (Lines{"1 complete Blink", "2 complete Blink"}));
}

TEST_F(SkeletonAnimatorTest, StartingReplacesTheTrackAndTellsStartListeners) {
    std::vector<std::string> started;
    animator->AddStartListener(
        [&started](SkeletonAnimator::EntryPtr e) { started.push_back(e->animationName()); });
    auto first = animator->SetAnimation(0, "Wave", false);
    Frames(10);
    auto second = animator->SetAnimation(0, "Lift", false);
    EXPECT_EQ(animator->GetCurrent(0), second);
    // Wave's mid event was due 5 frames into these 25. Lift has no events and lasts 60 frames, so
    // the log stays empty.
    EXPECT_EQ(Frames(25), Lines{});  // the replaced wave reports nothing more
    EXPECT_EQ(started, (std::vector<std::string>{"Wave", "Lift"}));
    // The replaced entry can still be read through the caller's pointer, and its clock stays at
    // the 10 frames it had played.
    EXPECT_FLOAT_EQ(first->trackTime(), 10.0f / 60.0f);
}

TEST_F(SkeletonAnimatorTest, UnknownNameStartsNothingAndLogsOneLine) {
    auto playing = animator->SetAnimation(0, "Wave", true);
    // The capture starts after the valid call, so it counts just the two failed ones, one error
    // each.
    Debug::Capture capture(true);
    EXPECT_EQ(animator->SetAnimation(0, "Jump", true), nullptr);
    EXPECT_EQ(animator->SetAnimation(0, "", false), nullptr);
    EXPECT_EQ(animator->GetCurrent(0), playing);
    ASSERT_EQ(capture.errors().size(), 2u);
    EXPECT_NE(capture.errors()[0].find("\"Jump\""), std::string::npos);
    EXPECT_NE(capture.errors()[0].find("puppet"), std::string::npos);
    // A negative track throws, whereas an unknown name is logged and answered with null.
    EXPECT_THROW(animator->SetAnimation(-1, "Wave", true), std::out_of_range);
}

TEST_F(SkeletonAnimatorTest, PosesBonesFromKeysAndSetupValues) {
    animator->SetAnimation(0, "Wave", false);
    // Set at once to the pose at 0: setup values for the unkeyed root, z kept.
    EXPECT_FLOAT_EQ(root->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(root->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(root->localPosition().z, 5.0f);
    EXPECT_FLOAT_EQ(root->localScale().x, 2.0f);
    // The key at time 0 gives 0 although the setup rotation is 10, so a key replaces the setup
    // value and isn't added to it.
    EXPECT_NEAR(tip->localEulerAngles().z, 0.0f, 1e-3);
    Frames(9);  // 0.15 s: 60% of the way to 40 degrees
    EXPECT_NEAR(tip->localEulerAngles().z, 24.0f, 1e-3);
}

// After 30 frames Lift is at 0.5 of its 1 s: y is halfway from 0 to 3, and scaleY halfway from 1,
// as its first key gives none, to 3.
TEST_F(SkeletonAnimatorTest, HigherTracksOverrideTheBonesTheyKey) {
    animator->SetAnimation(0, "Wave", true);
    animator->SetAnimation(1, "Lift", false);
    Frames(30);
    EXPECT_NEAR(root->localPosition().y, 1.5f, 1e-4);  // Lift keys the root
    EXPECT_NEAR(root->localScale().y, 2.0f, 1e-4);
    EXPECT_NEAR(tip->localEulerAngles().z, 0.0f, 1e-3);  // Wave at the end of a pass
    animator->ClearTrack(1);
    // No frame runs after ClearTrack, so the pose is refreshed at once. Wave doesn't key root, so
    // its y returns to the setup value 2.
    EXPECT_FLOAT_EQ(root->localPosition().y, 2.0f);
    EXPECT_EQ(animator->GetCurrent(1), nullptr);
}

// The fixture's listener was added first, so the completion is logged before this one swaps the
// animation. The looping Wave would otherwise report its start event again in frame 30; once
// replaced from inside its own completion, it must not.
TEST_F(SkeletonAnimatorTest, ListenerMayStartTheNextAnimation) {
    animator->AddCompleteListener([this](SkeletonAnimator::EntryPtr e) {
        if (e->animationName() == "Wave") animator->SetAnimation(0, "Lift", false);
    });
    animator->SetAnimation(0, "Wave", true);
    EXPECT_EQ(Frames(31),
              (Lines{"1 Wave:start", "15 Wave:mid", "30 Wave:late", "30 complete Wave"}));
    EXPECT_EQ(animator->GetCurrent(0)->animationName(), "Lift");
}

TEST_F(SkeletonAnimatorTest, MemberListenerRemovesWithANewHandler) {
    struct Counter {
        void Count(SkeletonAnimator::EntryPtr) { ++n; }
        int n = 0;
    } counter;
    animator->AddCompleteListener(Action<SkeletonAnimator::EntryPtr>(&counter, &Counter::Count));
    // The handler is built anew here, so removal works by equality of object and member, not by
    // keeping the Action that was added.
    animator->RemoveCompleteListener(Action<SkeletonAnimator::EntryPtr>(&counter, &Counter::Count));
    animator->SetAnimation(0, "Blink", false);
    Frames(1);
    EXPECT_EQ(counter.n, 0);
}

// A failed load returns false, logs one error naming the source passed in, and leaves the earlier
// skeleton in use, so Wave still starts.
TEST_F(SkeletonAnimatorTest, BadSkeletonIsReportedAndTheOldOneKept) {
    Debug::Capture capture(true);
    EXPECT_FALSE(animator->LoadSkeletonJson("{\"bones\": 3}", "hero.json"));
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find("hero.json"), std::string::npos);
    EXPECT_NE(animator->SetAnimation(0, "Wave", false), nullptr);
}

struct BadCase {
    const char* text;
    // Text the error must contain somewhere, not the whole message.
    const char* where;
};

class SkeletonParseErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SkeletonParseErrorTest, SaysWhereAndLeavesOutputAlone) {
    SkeletonData data;
    // A name put in beforehand shows whether a failed parse wrote to the output.
    data.boneNames = {"kept"};
    std::string error;
    EXPECT_FALSE(SkeletonData::Parse(GetParam().text, data, error));
    EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
    EXPECT_EQ(data.boneNames, std::vector<std::string>{"kept"});
}

// Adjacent string literals join, so "{" BONES "}" becomes {"bones": [{"name": "a"}]}, a valid
// start to which each case adds its own error.
#define BONES R"("bones": [{"name": "a"}])"
// Times must lie within the duration, and bone keys must be in time order: 0.2 after 0.5 is blamed
// on the second key, a[1]. Events have no such rule, as the fixture's skeleton shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonParseErrorTest,
    ::testing::Values(
        BadCase{"{", "not JSON"}, BadCase{"[]", "not a JSON object"},
        BadCase{R"({"animations": {}})", "bones"},
        BadCase{R"({"bones": [{"x": 1}], "animations": {}})", "bones[0]"},
        BadCase{R"({"bones": [{"name": "a"}, {"name": "a"}], "animations": {}})", "twice"},
        BadCase{R"({"bones": [{"name": "a", "x": "1"}], "animations": {}})", "bones[0].x"},
        BadCase{"{" BONES "}", "animations"},
        BadCase{"{" BONES R"(, "animations": {"A": {}}})", "animations.A.duration"},
        BadCase{"{" BONES R"(, "animations": {"A": {"duration": -1}}})", "animations.A.duration"},
        BadCase{"{" BONES
                R"(, "animations": {"A": {"duration": 1, "bones": {"b": [{"time": 0}]}}}})",
                "animations.A.bones.b: no such bone"},
        BadCase{"{" BONES
                R"(, "animations": {"A": {"duration": 1, "bones": {"a": [{"time": 2}]}}}})",
                "animations.A.bones.a[0].time"},
        BadCase{
            "{" BONES
            R"(, "animations": {"A": {"duration": 1, "bones": {"a": [{"time": 0.5}, {"time": 0.2}]}}}})",
            "animations.A.bones.a[1].time"},
        BadCase{"{" BONES R"(, "animations": {"A": {"duration": 1, "bones": {"a": []}}}})",
                "animations.A.bones.a"},
        BadCase{"{" BONES
                R"(, "animations": {"A": {"duration": 1, "events": [{"name": "e", "time": 3}]}}})",
                "animations.A.events[0].time"},
        BadCase{"{" BONES R"(, "animations": {"A": {"duration": 1, "events": [{"time": 0}]}}})",
                "animations.A.events[0]"}));
#undef BONES

}  // namespace
