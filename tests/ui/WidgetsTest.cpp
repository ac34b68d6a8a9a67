// The small widgets: the pressed button's squeeze on real time, the swinging element's legs,
// the pop-in on appearance and the on/off look switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/tween/TweenEngine.h"
#include "ui/ScaleOnEnable.h"
#include "ui/Shake_1.h"
#include "ui/SwapSprite_2.h"
#include "ui/UIButton.h"
#include "ui/UiFixture.h"

using Game::Common::Shake_1;
using Game::UI::UIButton;

namespace {

// Adds nothing to the fixture and just gives these tests their own suite name.
class WidgetsTest : public UiFixture {};

struct ButtonCase {
    const char* name;
    float timeScale;
    Vector3 scale;
    bool isScale;
    bool interactable;
    Vector3 pressed;  // the scale while held, after the press animation
    int clicks;
};

// Holding multiplies x and y by 0.95 and sets z to 1, so {2, 2, 2} becomes {1.9, 1.9, 1}, and
// releasing restores all three. With isScale off the click still counts. A button that is not
// interactable still reports the pointer as down, but neither shrinks nor clicks.
TEST_F(WidgetsTest, UIButtonSqueezesWhileHeldOnRealTimeAndStillClicks) {
    const ButtonCase cases[] = {
        {"scale 2", 1.0f, {2, 2, 2}, true, true, {1.9f, 1.9f, 1}, 1},
        {"time scale 0", 0.0f, {2, 2, 2}, true, true, {1.9f, 1.9f, 1}, 1},
        {"flat z", 1.0f, {1, 1, 0.5f}, true, true, {0.95f, 0.95f, 1}, 1},
        {"isScale off", 1.0f, {1, 1, 1}, false, true, {1, 1, 1}, 1},
        {"not interactable", 0.0f, {1, 1, 1}, true, false, {1, 1, 1}, 0},
    };
    float x = 0;
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        Time::timeScale(c.timeScale);
        GameObject* go = MakeTarget(c.name, {x, 0});
        // The pivot is the bottom-left corner, so a button shrinks towards it. A 200 unit button
        // at 0.95 is still 190 wide, and a point 100 units in stays inside it for the release.
        const Vector2 at{x + 100, 100};
        x += 210;
        go->transform()->localScale(c.scale);
        auto* button = go->AddComponent<UIButton>();
        button->isScale = c.isScale;
        button->interactable(c.interactable);
        int clicks = 0;
        button->onClick().Add([&] { ++clicks; });

        host.PointerDown(0, at);
        // Three frames are enough to deliver the press and begin the squeeze but not to finish it,
        // which the strict comparisons below depend on.
        host.Step(3);
        EXPECT_TRUE(button->isPointerDown());
        // Cases that do not shrink have no halfway point, so the strict comparisons would fail for
        // them.
        if (c.pressed.x != c.scale.x) {  // halfway through the squeeze
            EXPECT_LT(go->transform()->localScale().x, c.scale.x);
            EXPECT_GT(go->transform()->localScale().x, c.pressed.x);
        }
        // A full duration on top of the three frames already run, so the squeeze has certainly
        // ended.
        host.Step(Frames(button->duration));
        ExpectVec3(go->transform()->localScale(), c.pressed, "held");
        host.PointerUp(0, at);
        // One frame more than the duration, to deliver the release before the scale grows back.
        host.Step(1 + Frames(button->duration));
        ExpectVec3(go->transform()->localScale(), c.scale, "released");
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->isPointerDown());
        GameObject::Destroy(go);
    }
}

TEST_F(WidgetsTest, UIButtonReleasedMidPressReturnsToItsScale) {
    GameObject* go = MakeTarget("button", {0, 0});
    auto* button = go->AddComponent<UIButton>();
    host.PointerDown(0, {100, 100});
    host.Step(2);
    host.PointerUp(0, {100, 100});
    // The wait is long enough for the whole press and the whole release to run one after the
    // other. The final scale has to be the authored 1 and not the partly squeezed value at the
    // moment of release.
    host.Step(2 + 2 * Frames(button->duration));
    ExpectVec3(go->transform()->localScale(), {1, 1, 1}, "after a short tap");
}

struct ShakeCase {
    const char* name;
    bool moveX;
    // Frame numbers count from the start step and not from the previous checkpoint, so they have
    // to increase.
    Vector2 start;
    // Frames after the start step and the swinging coordinate expected then.
    std::vector<std::pair<int, float>> checkpoints;
};

// The ends lie 300 units to either side of the start: 100 gives -200 and 400, and 50 along y gives
// -250 and 350. The first leg begins at once and ends at frame 120. The pause holds through 149,
// the second leg ends at 270, its pause holds through 299, and the third leg ends at 420.
TEST_F(WidgetsTest, Shake_1SwingsBetweenBothSidesWithAPauseBeforeEachLeg) {
    // 2 s legs (120 frames) with 0.5 s pauses (30 frames): -200, 400, -200 around x = 100.
    const ShakeCase cases[] = {
        {"along x",
         true,
         {100, 50},
         {{120, -200}, {149, -200}, {270, 400}, {299, 400}, {420, -200}, {570, 400}}},
        {"along y", false, {100, 50}, {{120, -250}, {270, 350}, {420, -250}}},
    };
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeTarget(c.name, c.start);
        auto* shake = go->AddComponent<Shake_1>();
        shake->rect = go->rectTransform();
        shake->moveX = c.moveX;
        host.Step(1);  // the start step makes the first leg
        int done = 0;
        for (auto [frames, expected] : c.checkpoints) {
            // Steps just the difference to the previous checkpoint: after 120, the checkpoint at
            // 149 needs 29 more frames.
            host.Step(frames - done);
            done = frames;
            const Vector2 p = go->rectTransform()->anchoredPosition();
            EXPECT_FLOAT_EQ(c.moveX ? p.x : p.y, expected) << "frame " << frames;
            // The other coordinate has to keep its start value throughout.
            EXPECT_FLOAT_EQ(c.moveX ? p.y : p.x, c.moveX ? c.start.y : c.start.x);
        }
        // Of these 60 frames 30 go to the pause and 30 to the next leg, a quarter of its time.
        host.Step(60);  // mid-leg: never resting at the start
        const Vector2 p = go->rectTransform()->anchoredPosition();
        EXPECT_NE(c.moveX ? p.x : p.y, c.moveX ? c.start.x : c.start.y);
        GameObject::Destroy(go);
    }
}

TEST_F(WidgetsTest, Shake_1WithoutAnElementDoesNothing) {
    GameObject* go = MakeTarget("idle", {100, 100});
    go->AddComponent<Shake_1>();
    // 200 frames outlast a pause and a whole leg, 150 frames together, so a delayed start would
    // show up too.
    host.Step(200);
    EXPECT_EQ(TweenEngine::Instance().ActiveCount(), 0);
    EXPECT_FLOAT_EQ(go->rectTransform()->anchoredPosition().x, 100);
}

TEST_F(WidgetsTest, Shake_1sChainEndsWithTheComponentAndLeavesTheElement) {
    GameObject* go = MakeTarget("swing", {100, 0});
    auto* shake = go->AddComponent<Shake_1>();
    shake->rect = go->rectTransform();
    shake->moveX = true;
    host.Step(1 + 120);  // the first leg done, the second waiting in its pause
    // Just the component is destroyed and the element stays. A chain that outlived it would be in
    // its fourth leg by the end of the 400 frames, no longer at -200.
    GameObject::Destroy(shake);
    host.Step(400);
    EXPECT_FLOAT_EQ(go->rectTransform()->anchoredPosition().x, -200);
}

TEST_F(WidgetsTest, ScaleOnEnableReplaysThePopInOnEveryEnable) {
    GameObject* go = MakeTarget("pop", {0, 0});
    go->AddComponent<ScaleOnEnable>();
    // The small scale is set inside AddComponent, before any frame runs, so the element is never
    // drawn at full size first.
    ExpectVec3(go->transform()->localScale(), {0.7f, 0.7f, 0.7f}, "on enable");
    // 0.35 s at 60 frames per second is 21 frames.
    host.Step(Frames(ScaleOnEnable::kDuration));
    ExpectVec3(go->transform()->localScale(), {1, 1, 1}, "after 0.35 s");

    host.Step(5);
    go->SetActive(false);
    go->SetActive(true);
    ExpectVec3(go->transform()->localScale(), {0.7f, 0.7f, 0.7f}, "enabled again");
    host.Step(3);  // interrupted mid-way and enabled again: starts over from 0.7
    go->SetActive(false);
    go->SetActive(true);
    ExpectVec3(go->transform()->localScale(), {0.7f, 0.7f, 0.7f}, "interrupted");
    // The replay needs its full duration again, counted from the latest enable and not from the
    // interrupted one.
    host.Step(Frames(ScaleOnEnable::kDuration));
    ExpectVec3(go->transform()->localScale(), {1, 1, 1}, "after the replay");
}

TEST_F(WidgetsTest, ScaleOnEnableRunsOnGameTime) {
    Time::timeScale(0.0f);
    GameObject* go = MakeTarget("pop", {0, 0});
    go->AddComponent<ScaleOnEnable>();
    // 60 frames are almost three times the animation's length, yet a time scale of 0 holds it at
    // its first value. UIButton's squeeze differs, as it goes on while the game is paused.
    host.Step(60);
    ExpectVec3(go->transform()->localScale(), {0.7f, 0.7f, 0.7f}, "paused");
    Time::timeScale(1.0f);
    // The paused frames count for nothing, so the full duration is still to run.
    host.Step(Frames(ScaleOnEnable::kDuration));
    ExpectVec3(go->transform()->localScale(), {1, 1, 1}, "resumed");
}

TEST_F(WidgetsTest, SwapSprite_2ShowsOneLookAtATimeFromAButtonEvent) {
    GameObject* button = MakeTarget("switch", {0, 0});
    auto* swap = button->AddComponent<SwapSprite_2>();
    // The looks are children of the button and have no picture to catch pointers. Hiding one
    // leaves the button itself active and able to take the next tap.
    GameObject* on = GameObject::CreateUI("on", button->transform());
    GameObject* off = GameObject::CreateUI("off", button->transform());
    swap->objOn = on;
    swap->objOff = off;
    // The state is flipped before it is passed on, so starting from true the three taps give
    // false, true and false.
    bool state = true;
    button->AddComponent<Button>()->onClick().Add([&] {
        state = !state;
        swap->ChangeSprite(state);
    });
    const bool expected[] = {false, true, false};
    for (bool isOn : expected) {
        host.Tap(0, {100, 100});
        EXPECT_EQ(on->activeSelf(), isOn);
        EXPECT_EQ(off->activeSelf(), !isOn);
    }
    // Looks the scene left unset are skipped.
    GameObject::CreateUI("unset", canvas->transform())
        ->AddComponent<SwapSprite_2>()
        ->ChangeSprite(true);
}

}  // namespace
