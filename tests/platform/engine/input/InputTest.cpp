// Input state per frame: key presses only in their frame, touch phases and deltas, the mouse
// and its simulation by touches, the scroll axis, and one transition per pointer per frame.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/input/Host.h"
#include "platform/engine/input/HostInput.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Engine.h"

namespace {
// Checks that input queued between frames shows up only once the engine steps, and then as the
// state of that frame. The tests queue raw key, pointer or scroll events through static calls, run
// a frame, and read the answers back through the static queries. When several presses or releases
// of one key or pointer wait together, a frame takes the first and leaves the next for a later
// frame, so the order of queueing and stepping decides what a test sees. The last test drives the
// same queue through a host rather than an engine of its own.
constexpr double kStep = 1.0 / 60.0;

class InputTest : public ::testing::Test {
  protected:
    // A googletest fixture is built anew for each test, so no test has to release the keys or
    // fingers it pressed.
    Engine engine;
    void Frame() { engine.Step(kStep); }
};

TEST_F(InputTest, KeyDownIsSeenOnlyInItsFrameWhileTheKeyStaysHeld) {
    Input::QueueKeyDown(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // not before the next frame
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::QueueKeyUp(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // The release edge, like the press edge, lasts one frame and needs a further step to clear.
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, TwoPressesQueuedTogetherAreSeenInTwoFrames) {
    Input::QueueKeyDown(KeyCode::Escape);
    Input::QueueKeyDown(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The second press waits in the queue rather than merging with the first. No release lies
    // between them, yet the next frame still reports a new key down.
    EXPECT_EQ(Input::pendingEventCount(), 1);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

// One frame of a touch script: the events to queue before it and what must be seen after it.
struct TouchStep {
    const char* events;  // d = down, m = move, u = up, c = cancel, queued before the frame
    Vector2 at;
    std::optional<TouchPhase> phase;  // none: no touch listed
    Vector2 delta;
};

// The cases share one engine and one finger id, so each script ends with a frame that lists no
// touch. Without that frame a finished touch would leak into the next case.
TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    // Deltas are measured from the position of the frame before. In the first case the finger goes
    // from (10, 10) to (15, 20), a delta of (5, 10), and the two moves to (25, 20) then add up to
    // one delta of (10, 0).
    const std::vector<std::vector<TouchStep>> cases = {
        {{"d", {10, 10}, TouchPhase::Began, {0, 0}},
         {"", {}, TouchPhase::Stationary, {0, 0}},
         {"m", {15, 20}, TouchPhase::Moved, {5, 10}},
         {"mm", {25, 20}, TouchPhase::Moved, {10, 0}},
         {"u", {25, 22}, TouchPhase::Ended, {0, 2}},
         {"", {}, std::nullopt, {}}},
        // A press and its release in one batch: Began, then Ended in the next frame.
        {{"du", {40, 40}, TouchPhase::Began, {0, 0}},
         {"", {}, TouchPhase::Ended, {0, 0}},
         {"", {}, std::nullopt, {}}},
        // A move in the frame of the press keeps Began and a zero delta.
        {{"dm", {5, 5}, TouchPhase::Began, {0, 0}},
         {"c", {}, TouchPhase::Canceled, {0, 0}},
         {"", {}, std::nullopt, {}}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        int frame = 0;
        for (const TouchStep& s : cases[c]) {
            for (const char* e = s.events; *e; ++e) {
                if (*e == 'd') Input::QueuePointerDown(3, s.at);
                if (*e == 'm') Input::QueuePointerMove(3, s.at);
                if (*e == 'u') Input::QueuePointerUp(3, s.at);
                if (*e == 'c') Input::QueuePointerCancel(3);
            }
            Frame();
            // Failures in the helper loop would all point at the same lines, so the trace names
            // the case and the frame, counted from 0.
            SCOPED_TRACE("case " + std::to_string(c) + " frame " + std::to_string(frame++));
            if (!s.phase) {
                EXPECT_EQ(Input::touchCount(), 0);
                continue;
            }
            // Asserted, not just expected, because GetTouch(0) throws when no touch is listed.
            ASSERT_EQ(Input::touchCount(), 1);
            Touch t = Input::GetTouch(0);
            EXPECT_EQ(t.fingerId, 3);
            EXPECT_EQ(t.phase, *s.phase);
            EXPECT_EQ(t.deltaPosition, s.delta);
        }
    }
}

TEST_F(InputTest, TouchesAreListedInTheOrderTheyBegan) {
    // Finger 1 goes down before finger 0, so the index into the list is told apart from the finger
    // id. Both begin in the same frame, since the limit of one transition holds per pointer.
    Input::QueuePointerDown(1, {100, 0});
    Input::QueuePointerDown(0, {200, 0});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(200, 0));
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, MouseButtonsGoDownHoldAndComeUp) {
    Input::QueuePointerMove(Input::kMouseLeftId, {5, 6});  // a hover moves the mouse only
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::QueuePointerDown(Input::kMouseRightId, {100, 200});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    Input::QueuePointerUp(Input::kMouseRightId, {110, 200});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);  // the mouse is no touch
    EXPECT_THROW(Input::GetMouseButton(3), std::invalid_argument);
}

TEST_F(InputTest, FirstTouchDrivesTheMouseUnlessSimulationIsOff) {
    for (bool simulate : {true, false}) {
        // A new engine for each round keeps the button and position of the first round out of the
        // second. The setting is made after the engine exists and before any event is queued.
        Engine fresh;
        Input::simulateMouseWithTouches(simulate);
        Input::QueuePointerDown(0, {30, 40});
        fresh.Step(kStep);
        // Comparing with the flag lets one body check both rounds: the button goes down when
        // simulation is on and stays up when it is off.
        EXPECT_EQ(Input::GetMouseButtonDown(0), simulate);
        Input::QueuePointerDown(1, {70, 80});  // a second finger leaves the mouse alone
        Input::QueuePointerMove(0, {35, 45});
        fresh.Step(kStep);
        EXPECT_EQ(Input::mousePosition() == Vector3(35, 45, 0), simulate);
        Input::QueuePointerUp(0, {35, 45});
        fresh.Step(kStep);
        EXPECT_EQ(Input::GetMouseButtonUp(0), simulate);
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
}

TEST_F(InputTest, ScrollAxisHoldsTheFramesWheelMovement) {
    Input::QueueScroll(0.3f);
    Input::QueueScroll(0.2f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.5f);
    // The axis and the delta use different scales: 0.3 + 0.2 gives 0.5 on the axis and 5 in the
    // delta.
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 5.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_THROW(Input::GetAxis("Horizontal"), std::invalid_argument);
}

TEST_F(InputTest, ReleaseOfAFingerThatIsNotDownChangesNothing) {
    Input::QueuePointerUp(7, {1, 1});
    Input::QueuePointerMove(7, {1, 1});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The stray events are consumed, not kept for a later press of finger 7, and they do not make
    // the frame count as active.
    EXPECT_EQ(Input::pendingEventCount(), 0);
    EXPECT_FALSE(engine.lastFrameActive());
}

TEST(HostInputTest, HostCallsReachTheInputQueue) {
    Host host;
    // The key down is seen with no step in between, so this call runs a frame itself. The release
    // follows in the next step.
    HostInput::PressKey(host, KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    host.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    host.PointerDown(0, {12, 34});
    host.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    host.PointerMove(0, {20, 34});
    host.PointerUp(0, {20, 40});
    host.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The move and the release fall in one frame, so the delta covers both: from (12, 34) to (20,
    // 40).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8, 6));
    // This also runs its own frame, which is why the ended touch is gone from the list two lines
    // on.
    HostInput::Scroll(host, 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
    EXPECT_EQ(Input::touchCount(), 0);
}
}  // namespace
