// EventSystem: UI pointer dispatch. In the input phase of each frame every pointer event of
// the frame (see Input) is sent to the UI elements of the screen-space canvases.
//
// Hit: the topmost graphic under the pointer that is a raycast target, enabled on an active
// object, inside its rectangle, and not under a canvas group that blocks raycasts off.
// Topmost follows the drawing order described in Canvas.h.
//
// Routing, per pointer:
//  - Down: OnPointerDown goes to the first object, walking up from the hit, that has an
//    enabled IPointerDownHandler (every such component on that object gets it). That object,
//    or failing one the first IPointerClickHandler object up from the hit, becomes the press.
//  - Move: updates position and delta; once the pointer has moved pixelDragThreshold pixels
//    from where it went down, the first IDragHandler object up from the press's hit gets
//    OnBeginDrag, then OnDrag on every move. A drag taken by another object than the press
//    releases the press (OnPointerUp) and rules out the click.
//  - Up: OnPointerUp goes to the press; then OnPointerClick when the first click handler up
//    from the hit under the release is the press; then OnEndDrag to a drag.
//  - Cancel: like Up without the click.
//  - Enter / exit: each pointer remembers the object under it (pointerEnter). When that
//    changes, OnPointerExit goes to the old object and its parents below the first one it
//    shares with the new object, then OnPointerEnter to the new object and its parents below
//    that shared one (every object of the chain, not just the first handler). A touch enters
//    on its press and exits everything on its release; the mouse follows every move, hover
//    included, with one enter state for all its buttons.
// Objects are held by Ref, so one destroyed between down and up simply gets nothing.
#pragma once

#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Ref.h"

class GameObject;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    int sortingOrder = 0;
    // Position in the drawing order inside its canvas (higher draws later).
    int depth = 0;
};

class PointerEventData {
  public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;
    // Left for touches and the left mouse button.
    InputButton button = InputButton::Left;
    Vector2 position;
    // Movement since this pointer's previous event.
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object the pointer is over, as enter / exit calls last said.
    Ref<GameObject> pointerEnter;
    // The object that got the press (see EventSystem.h), and the hit at the press.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    // The engine's unscaled time of the press.
    float clickTime = 0.0f;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class EventSystem {
  public:
    // Every hit under a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // The topmost hit's object, or nullptr.
    static GameObject* Raycast(Vector2 screenPosition);
    // Whether the pointer (a touch's finger id, or a mouse id) is down over a UI element, or
    // for the mouse, over one now.
    static bool IsPointerOverGameObject(int pointerId = Input::kMouseLeftId);

    // Pixels a pointer must move before a drag starts (10 by default).
    static int pixelDragThreshold();
    static void pixelDragThreshold(int pixels);

    // Sends the frame's pointer events, in order (the input phase calls it).
    static void Dispatch(const std::vector<PointerInput>& events);
};
