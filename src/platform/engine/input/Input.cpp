// The input queue and frame state of the current engine, and the input phase that turns the
// one into the other and hands the pointer events to the UI dispatch.
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/ui/EventSystem.h"

namespace {

// Raw events collect in a per-engine queue, and the input phase drains it into the touch, mouse,
// key and scroll state that the static getters read. Draining stops at an event that would change
// the same pointer or key twice in one frame, and that event stays at the front of the queue.
// Finger events may also drive mouse button 0. Pointer events that the state accepts are gathered
// and dispatched to the UI only after draining, so handlers that call the getters see the
// completed frame.
constexpr float kScrollAxisPerNotch = 0.1f;
constexpr int kMouseButtons = 3;

struct RawEvent {
    enum Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Scroll };
    Kind kind = PointerDown;
    int pointerId = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    float scroll = 0.0f;
};

// Id -1 gives button 0, -2 gives 1 and -3 gives 2. An id of -4 gives 3, which ApplyMouse rejects.
int MouseButtonOf(int pointerId) {
    return -pointerId - 1;
}

struct InputState : Engine::Subsystem {
    explicit InputState(Engine& e) : engine(e) {
        // The hook captures this, so the state must keep its address for as long as the hook can
        // run.
        e.AddPhaseHook(Phase::Input, [this] { RunInputPhase(); });
    }

    Engine& engine;
    std::deque<RawEvent> queue;

    std::vector<Touch> touches;
    Vector2 mousePosition;
    bool mouseHeld[kMouseButtons] = {};
    bool mouseDown[kMouseButtons] = {};
    bool mouseUp[kMouseButtons] = {};
    // The finger that drives the simulated mouse, or none.
    int mouseFinger = kNoFinger;
    bool simulateMouse = true;
    std::unordered_set<int> keysHeld;
    std::unordered_set<int> keysDown;
    std::unordered_set<int> keysUp;
    float scrollAxis = 0.0f;

    // Finger ids are never negative, so this value cannot match a touch.
    static constexpr int kNoFinger = -1000;

    // Skips touches that are over but still listed for this frame, so a move queued behind a
    // release finds nothing and is dropped. The pointer goes stale once touches grows or shrinks.
    Touch* FindTouch(int fingerId) {
        for (Touch& t : touches)
            if (t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
                t.phase != TouchPhase::Canceled)
                return &t;
        return nullptr;
    }

    // Clears what lasts one frame only. Held buttons and keys stay, as a release or cancel event
    // has to end them, and surviving touches count as Stationary until a move arrives.
    void BeginFrameState() {
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (Touch& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vector2{};
        }
        for (int b = 0; b < kMouseButtons; ++b) mouseDown[b] = mouseUp[b] = false;
        keysDown.clear();
        keysUp.clear();
        scrollAxis = 0.0f;
    }

    void RunInputPhase() {
        BeginFrameState();
        std::vector<PointerInput> pointerEvents;
        std::set<int> pointersChanged;  // pointer ids pressed or released in this frame
        std::set<int> keysChanged;
        while (!queue.empty()) {
            const RawEvent e = queue.front();
            bool transition = e.kind == RawEvent::PointerDown || e.kind == RawEvent::PointerUp ||
                              e.kind == RawEvent::PointerCancel;
            // The event is still at the front when this breaks, so it and all behind it keep their
            // order. Down, up, down of finger 0 therefore takes three frames. The id is used up
            // even if ApplyPointer then ignores the event; moves are not limited.
            if (transition && !pointersChanged.insert(e.pointerId).second) break;
            bool keyTransition = e.kind == RawEvent::KeyDown || e.kind == RawEvent::KeyUp;
            if (keyTransition && !keysChanged.insert(static_cast<int>(e.key)).second) break;
            queue.pop_front();
            Apply(e, pointerEvents);
        }
        // Ignored pointer events do not count as activity, but a key-up for a key that was not
        // held does, because keysChanged records events and not their effect.
        if (!pointerEvents.empty() || !keysChanged.empty() || scrollAxis != 0.0f)
            engine.MarkActive();
        // Anything a handler queues during the dispatch waits for the next frame, as the loop
        // above has ended.
        if (!pointerEvents.empty()) EventSystem::Dispatch(pointerEvents);
    }

    void Apply(const RawEvent& e, std::vector<PointerInput>& pointerEvents) {
        switch (e.kind) {
            case RawEvent::PointerDown:
            case RawEvent::PointerMove:
            case RawEvent::PointerUp:
            case RawEvent::PointerCancel:
                // The state changes first, because PositionOf reads the position that results from
                // the event.
                if (ApplyPointer(e)) {
                    PointerAction action = e.kind == RawEvent::PointerDown   ? PointerAction::Down
                                           : e.kind == RawEvent::PointerMove ? PointerAction::Move
                                           : e.kind == RawEvent::PointerUp   ? PointerAction::Up
                                                                           : PointerAction::Cancel;
                    pointerEvents.push_back({action, e.pointerId, PositionOf(e)});
                }
                break;
            case RawEvent::KeyDown:
                keysHeld.insert(static_cast<int>(e.key));
                keysDown.insert(static_cast<int>(e.key));
                break;
            case RawEvent::KeyUp:
                // A release with no recorded press leaves keysUp alone, so GetKeyUp does not
                // report it.
                if (keysHeld.erase(static_cast<int>(e.key)) > 0)
                    keysUp.insert(static_cast<int>(e.key));
                break;
            case RawEvent::Scroll:
                // Wheel events of one frame add up: two of 0.1 give 0.2, which mouseScrollDelta
                // reads as 2 notches.
                scrollAxis += e.scroll;
                break;
        }
    }

    // Where the pointer is after the event (a cancel carries no position of its own).
    Vector2 PositionOf(const RawEvent& e) {
        if (e.kind != RawEvent::PointerCancel) return e.position;
        if (e.pointerId < 0) return mousePosition;
        // Searches the list directly, since FindTouch would skip the touch that was just marked
        // Canceled.
        for (const Touch& t : touches)
            if (t.fingerId == e.pointerId) return t.position;
        return e.position;
    }

    // False when the event means nothing in the current state (a release of a pointer that is
    // not down, a move of a finger that is not touching), so the UI never sees it.
    bool ApplyPointer(const RawEvent& e) {
        if (e.pointerId < 0) return ApplyMouse(e);
        Touch* t = FindTouch(e.pointerId);
        switch (e.kind) {
            case RawEvent::PointerDown:
                if (t) {
                    Debug::LogError("Input: finger " + std::to_string(e.pointerId) +
                                    " pressed again without a release; taken as a move");
                    MoveTouch(*t, e.position);
                    // The touch has moved, but the UI receives neither a Down nor a Move for this
                    // event.
                    return false;
                }
                touches.push_back({e.pointerId, e.position, Vector2{}, TouchPhase::Began});
                // The driving finger is chosen only at a press. If fingers 0 and 1 are down and 0
                // lifts, finger 1 does not take over the mouse; the next new touch can.
                if (simulateMouse && mouseFinger == kNoFinger && !mouseHeld[0]) {
                    mouseFinger = e.pointerId;
                    mousePosition = e.position;
                    mouseHeld[0] = mouseDown[0] = true;
                }
                return true;
            case RawEvent::PointerMove:
                if (!t) return false;
                MoveTouch(*t, e.position);
                return true;
            case RawEvent::PointerUp:
            case RawEvent::PointerCancel:
                if (!t) return false;
                // Must come before the phase is set, as MoveTouch may write Moved, and before
                // mouseFinger is cleared, so the mouse also reaches the release point. A cancel
                // has no position to move to.
                if (e.kind == RawEvent::PointerUp) MoveTouch(*t, e.position);
                t->phase = e.kind == RawEvent::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                // Tests the finger and not simulateMouse, so a touch that began with simulation on
                // still releases button 0 after it is switched off.
                if (mouseFinger == e.pointerId) {
                    mouseFinger = kNoFinger;
                    mouseHeld[0] = false;
                    mouseUp[0] = true;
                }
                return true;
            default:
                return false;
        }
    }

    void MoveTouch(Touch& t, Vector2 to) {
        // A touch keeps Began (and a zero delta) through the frame it began in.
        if (t.phase != TouchPhase::Began) {
            // Adds up over the frame: moves from x 10 to 14 and then 20 give 4 + 6 = 10.
            t.deltaPosition += to - t.position;
            t.phase = TouchPhase::Moved;
        }
        t.position = to;
        if (mouseFinger == t.fingerId) mousePosition = to;
    }

    bool ApplyMouse(const RawEvent& e) {
        int b = MouseButtonOf(e.pointerId);
        if (b < 0 || b >= kMouseButtons) {
            Debug::LogError("Input: pointer id " + std::to_string(e.pointerId) +
                            " names no mouse button; ignored");
            return false;
        }
        // Taken before the button checks, so a press or release that is then ignored still moves
        // the mouse position.
        if (e.kind != RawEvent::PointerCancel) mousePosition = e.position;
        switch (e.kind) {
            case RawEvent::PointerDown:
                // Also swallows a real left press while a finger is holding button 0, as both
                // share the same flag.
                if (mouseHeld[b]) return false;
                mouseHeld[b] = mouseDown[b] = true;
                return true;
            case RawEvent::PointerMove:
                return true;  // with no button down, a hover: the UI updates what is under it
            case RawEvent::PointerUp:
            case RawEvent::PointerCancel:
                if (!mouseHeld[b]) return false;
                mouseHeld[b] = false;
                mouseUp[b] = true;
                return true;
            default:
                return false;
        }
    }
};

// Looked up on every call, so reads and queued events follow whichever engine is current.
InputState& State() {
    return Engine::Current().GetSubsystem<InputState>();
}

void Push(RawEvent e) {
    State().queue.push_back(e);
}

// Guards the fixed button arrays and must run before they are indexed.
void CheckButton(int button) {
    if (button < 0 || button >= kMouseButtons)
        throw std::invalid_argument("Input: mouse button " + std::to_string(button) +
                                    " does not exist (0 left, 1 right, 2 middle)");
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = State().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " of " +
                                std::to_string(t.size()) + " touches");
    return t[static_cast<std::size_t>(index)];
}

// Refers to the live list, which the next input phase rewrites; copy it to keep touches beyond the
// frame.
const std::vector<Touch>& Input::touches() {
    return State().touches;
}

Vector3 Input::mousePosition() {
    return Vector3(State().mousePosition);
}

Vector2 Input::mouseScrollDelta() {
    return {0.0f, State().scrollAxis / kScrollAxisPerNotch};
}

bool Input::GetMouseButton(int button) {
    CheckButton(button);
    return State().mouseHeld[button];
}

bool Input::GetMouseButtonDown(int button) {
    CheckButton(button);
    return State().mouseDown[button];
}

bool Input::GetMouseButtonUp(int button) {
    CheckButton(button);
    return State().mouseUp[button];
}

bool Input::GetKey(KeyCode key) {
    // Mouse codes are answered from the button state, as they never enter the key sets through a
    // button press. Mouse1 is 324, and 324 - 323 gives button 1.
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
        return GetMouseButton(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    return State().keysHeld.contains(static_cast<int>(key));
}

bool Input::GetKeyDown(KeyCode key) {
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
        return GetMouseButtonDown(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    return State().keysDown.contains(static_cast<int>(key));
}

bool Input::GetKeyUp(KeyCode key) {
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
        return GetMouseButtonUp(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    return State().keysUp.contains(static_cast<int>(key));
}

// Mouse buttons count too, so a touch that drives the simulated mouse also makes this true.
bool Input::anyKeyDown() {
    const InputState& s = State();
    return !s.keysDown.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}

float Input::GetAxis(const std::string& axisName) {
    if (axisName == "Mouse ScrollWheel") return State().scrollAxis;
    throw std::invalid_argument("Input::GetAxis: axis \"" + axisName + "\" is not set up");
}

bool Input::simulateMouseWithTouches() {
    return State().simulateMouse;
}

void Input::simulateMouseWithTouches(bool value) {
    State().simulateMouse = value;
}

// Nothing is checked when queueing; bad ids and events that do not fit the state are dealt with in
// the input phase.
void Input::QueuePointerDown(int pointerId, Vector2 position) {
    Push({RawEvent::PointerDown, pointerId, position});
}

void Input::QueuePointerMove(int pointerId, Vector2 position) {
    Push({RawEvent::PointerMove, pointerId, position});
}

void Input::QueuePointerUp(int pointerId, Vector2 position) {
    Push({RawEvent::PointerUp, pointerId, position});
}

void Input::QueuePointerCancel(int pointerId) {
    // The zero position is only a filler: PositionOf supplies the last known one for the UI.
    Push({RawEvent::PointerCancel, pointerId, Vector2{}});
}

void Input::QueueKeyDown(KeyCode key) {
    RawEvent e;
    e.kind = RawEvent::KeyDown;
    e.key = key;
    Push(e);
}

void Input::QueueKeyUp(KeyCode key) {
    RawEvent e;
    e.kind = RawEvent::KeyUp;
    e.key = key;
    Push(e);
}

void Input::QueueScroll(float axis) {
    RawEvent e;
    e.kind = RawEvent::Scroll;
    e.scroll = axis;
    Push(e);
}

// Can be above zero right after a frame, when a second change of a pointer or key was held back.
int Input::pendingEventCount() {
    return static_cast<int>(State().queue.size());
}
