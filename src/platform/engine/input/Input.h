// Input: the frame's view of touches, mouse, keys and the scroll wheel, read Unity-style
// (Input::GetTouch, Input::GetKeyDown...), and the queue through which a host or backend feeds
// raw events. Screen positions are pixels with the origin at the bottom left.
//
// Raw events wait in the current engine's queue until the input phase of the next frame (the
// first phase of Engine::Step) turns them into that frame's state and hands the pointer events
// to the UI dispatch (EventSystem). Within one frame each pointer and each key changes state at
// most once: a second press or release of the same pointer or key, and every event after it,
// waits for the next frame, so a press and its release in one batch are seen in two frames
// (Began, then Ended) and no frame loses a transition.
//
// Pointer ids: touches count from 0 (the finger id); the mouse uses negative ids, -1 for the
// left button, -2 for the right, -3 for the middle one. A mouse move with no button down is a
// hover: it moves the mouse position and the pointer-enter state of the UI, nothing else.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/base/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Unity's key codes, with the same values.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // the phone's back key
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
};

// A pointer event of the frame, in queue order, as the UI dispatch receives it.
enum class PointerAction { Down, Move, Up, Cancel };
struct PointerInput {
    PointerAction action = PointerAction::Down;
    int pointerId = 0;
    Vector2 position;
};

class Input {
  public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    // ---- the frame's state (fixed during the frame) ----

    // Touches in the order they began; a touch that ended or was cancelled stays listed for the
    // frame of its end and is gone in the next one.
    static int touchCount();
    // Throws std::out_of_range for an index outside 0 .. touchCount() - 1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static Vector3 mousePosition();
    // Wheel notches of this frame (y up).
    static Vector2 mouseScrollDelta();
    // Buttons 0 (left), 1 (right), 2 (middle); others throw std::invalid_argument.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // GetKey: held; GetKeyDown / GetKeyUp: pressed / released in this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // "Mouse ScrollWheel": the frame's wheel movement at 0.1 per notch. Any other name throws
    // std::invalid_argument, as an axis that is not set up is a programming error.
    static float GetAxis(const std::string& axisName);

    // While on (the default), the first touch also drives mouse button 0 and the mouse
    // position, as phone builds report touches to code that reads the mouse.
    static bool simulateMouseWithTouches();
    static void simulateMouseWithTouches(bool value);

    // ---- injection (host and backend); takes effect in the next frame's input phase ----

    static void QueuePointerDown(int pointerId, Vector2 position);
    static void QueuePointerMove(int pointerId, Vector2 position);
    static void QueuePointerUp(int pointerId, Vector2 position);
    // The system took the pointer away (a call, a gesture): ends it without a click.
    static void QueuePointerCancel(int pointerId);
    // A press; pressing a key that is still held counts as a new press (no key repeat here:
    // the backend drops the system's repeats).
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    // `axis` in the unit GetAxis("Mouse ScrollWheel") reads (0.1 per notch).
    static void QueueScroll(float axis);
    // Events waiting for the next frame.
    static int pendingEventCount();
};
