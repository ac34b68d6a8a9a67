// Raycasting the screen-space canvases in drawing order, and the per-pointer state machine
// that turns presses, moves and releases into handler calls.
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace {

// State that outlives a single Dispatch call, held as a subsystem of the current engine. Dispatch
// works on a copy of a pointer's entry and stores it back once the handlers have run.
struct PointerStates : Engine::Subsystem {
    // An entry lives from a pointer's Down to its Up or Cancel; a mouse that only hovers has none.
    std::map<int, PointerEventData> pointers;
    // What each pointer is over (the mouse's buttons share the left button's entry).
    std::map<int, Ref<GameObject>> entered;
    int dragThreshold = 10;
};

PointerStates& States() {
    return Engine::Current().GetSubsystem<PointerStates>();
}

// Null gives an empty list, and components that are disabled or on an inactive object are left
// out, so GetEventHandler walks past an object whose handlers are all off.
template <class H>
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
    std::vector<Ref<Component>> out;
    if (!go) return out;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) out.emplace_back(c.get());
    return out;
}

// Starts at the object itself, so a hit on a label inside a button finds the button's handler when
// the label has none. Null in, or no handler up to the root, gives nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

// Handlers are collected before the first call, so one that adds or removes components on
// the object changes the next dispatch, not this one; a handler destroyed by an earlier one
// in the same dispatch is skipped.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    std::vector<Ref<Component>> handlers = HandlersOn<H>(go);
    // The Ref is asked again before each call because an earlier handler may have destroyed this
    // component. The cast goes from Component across to the interface and matches the test made in
    // HandlersOn.
    for (const auto& h : handlers)
        if (Component* c = h.Get()) call(*dynamic_cast<H*>(c));
    return !handlers.empty();
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, call);
    return target;
}

// Negative ids are mouse buttons. Folding them into one key keeps a right press from entering
// again what the hovering mouse has already entered.
int EnterKey(int pointerId) {
    return pointerId < 0 ? Input::kMouseLeftId : pointerId;
}

std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        out.push_back(t->gameObject());
    return out;
}

// Moving from Root/Panel/A to Root/Panel/B exits A and enters B; Panel and Root are in both chains
// and get no call.
void EnterExit(PointerStates& states, PointerEventData& data, GameObject* target) {
    const int key = EnterKey(data.pointerId);
    GameObject* old = states.entered[key].Get();
    if (old == target) {
        data.pointerEnter = Ref<GameObject>(target);
        return;
    }
    std::vector<GameObject*> oldChain = Chain(old);
    std::vector<GameObject*> newChain = Chain(target);
    auto shared = [](const std::vector<GameObject*>& chain, GameObject* go) {
        return std::find(chain.begin(), chain.end(), go) != chain.end();
    };
    // Innermost first. The first object found in both chains ends the loop, since its parents are
    // shared too.
    for (GameObject* go : oldChain) {
        if (shared(newChain, go)) break;
        Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Set between the two passes: exit handlers still see the old pointerEnter, enter handlers
    // already see the new one.
    data.pointerEnter = Ref<GameObject>(target);
    states.entered[key] = data.pointerEnter;
    // Outermost first, as a pointer crosses the outer edge before the inner one.
    std::vector<GameObject*> entering;
    for (GameObject* go : newChain) {
        if (shared(oldChain, go)) break;
        entering.push_back(go);
    }
    for (auto it = entering.rbegin(); it != entering.rend(); ++it)
        Execute<IPointerEnterHandler>(*it,
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    // Over nothing means no entry, so the next lookup starts from an empty Ref.
    if (!target) states.entered.erase(key);
}

PointerEventData::InputButton ButtonOf(int pointerId) {
    if (pointerId == Input::kMouseRightId) return PointerEventData::InputButton::Right;
    if (pointerId == Input::kMouseMiddleId) return PointerEventData::InputButton::Middle;
    return PointerEventData::InputButton::Left;
}

// With no hit the result is reset, so a stale object from the previous event cannot be pressed or
// clicked.
void Hit(PointerEventData& data) {
    std::vector<RaycastResult> hits = EventSystem::RaycastAll(data.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void PressDown(PointerEventData& data) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    data.pressPosition = data.position;
    // The press fields are filled before the down handlers run, as those receive this same data.
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.eligibleForClick = true;
    data.clickTime = Time::unscaledTime();
    data.delta = {};
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // With no down handler, the click handler's object becomes the press, so Released can still
    // match it for a click.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    data.pointerPress = Ref<GameObject>(pressed);
    data.rawPointerPress = Ref<GameObject>(over);
    // The drag target is fixed here, from the press hit; later moves over other objects do not
    // change it.
    data.pointerDrag = Ref<GameObject>(GetEventHandler<IDragHandler>(over));
}

void Moved(PointerEventData& data, int threshold) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        float t = static_cast<float>(threshold);
        // Compares squares to avoid a root. With threshold 10, a travel of (6, 7) gives 85 and
        // waits; (6, 8) gives 100 and starts the drag. Threshold 0 starts it on the first move
        // event.
        if ((data.position - data.pressPosition).sqrMagnitude() < t * t) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after OnBeginDrag, so that handler still sees dragging as false. OnDrag follows
        // within the same event.
        data.dragging = true;
        // A drag on the press object itself keeps the press, so it can still end in a click.
        // Otherwise the press is cleared here, which also keeps Released from sending a second
        // OnPointerUp.
        if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    // Read again because the begin or up handlers may have destroyed the object.
    if (GameObject* still = data.pointerDrag.Get())
        Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(data); });
}

// The calls go up, click, end drag. canClick is false for a cancel, which still gets the up and
// end-drag calls.
void Released(PointerEventData& data, bool canClick) {
    GameObject* press = data.pointerPress.Get();
    if (press)
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (canClick && data.eligibleForClick) {
        GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
        // Looked up from the object under the release, so sliding off a button before letting go
        // gives no click. A child that took the press with only a down handler does not match a
        // click handler on its parent either.
        GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(over);
        if (press && press == clickTarget)
            Execute<IPointerClickHandler>(press,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // The press is cleared before OnEndDrag, whose handlers see no press but still see dragging
    // set and pointerDrag filled.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (data.dragging)
        if (GameObject* drag = data.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<Canvas::DrawItem> drawn = Canvas::DrawOrder();
    std::vector<RaycastResult> out;
    // Walks the drawing order backwards, so what is drawn last comes first; Hit and Raycast rely
    // on that when they take the front element.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = it->graphic;
        GameObject* go = g->gameObject();
        if (!g->raycastTarget() || !g->ContainsScreenPoint(screenPosition)) continue;
        if (!CanvasGroup::BlocksRaycastsAt(go)) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(go);
        r.graphic = Ref<Graphic>(g);
        r.screenPosition = screenPosition;
        r.sortingOrder = it->sortingOrder;
        r.depth = it->depth;
        out.push_back(r);
    }
    return out;
}

GameObject* EventSystem::Raycast(Vector2 screenPosition) {
    std::vector<RaycastResult> hits = RaycastAll(screenPosition);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto& pointers = States().pointers;
    // A pointer that is down answers from the hit of its last stored event. Otherwise the mouse is
    // raycast at its present position, and a touch is over nothing.
    if (auto it = pointers.find(pointerId); it != pointers.end())
        return static_cast<bool>(it->second.pointerCurrentRaycast.gameObject);
    if (pointerId < 0) return Raycast(Vector2(Input::mousePosition())) != nullptr;
    return false;
}

int EventSystem::pixelDragThreshold() {
    return States().dragThreshold;
}

void EventSystem::pixelDragThreshold(int pixels) {
    States().dragThreshold = std::max(0, pixels);
}

void EventSystem::Dispatch(const std::vector<PointerInput>& events) {
    PointerStates& states = States();
    for (const PointerInput& e : events) {
        auto it = states.pointers.find(e.pointerId);
        // A Down starts from fresh data even if the id is still tracked, so nothing of an earlier
        // press carries over.
        if (e.action == PointerAction::Down || it == states.pointers.end()) {
            PointerEventData data;
            data.pointerId = e.pointerId;
            data.button = ButtonOf(e.pointerId);
            data.position = e.position;
            Hit(data);
            if (e.action == PointerAction::Down) {
                EnterExit(states, data, data.pointerCurrentRaycast.gameObject.Get());
                PressDown(data);
                states.pointers[e.pointerId] = data;
            } else if (e.action == PointerAction::Move && e.pointerId < 0) {
                EnterExit(states, data, data.pointerCurrentRaycast.gameObject.Get());  // hover
            }
            continue;
        }
        // Handlers may destroy objects but never dispatch; the state is a copy owned here for
        // the whole call.
        PointerEventData data = it->second;
        // Needs the old position, so it comes before the update: (100, 100) to (104, 97) gives (4,
        // -3).
        data.delta = e.position - data.position;
        data.position = e.position;
        // Refreshed before any handler runs, because EnterExit gets its target from this hit and
        // Released picks the click target from it.
        Hit(data);
        GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
        if (e.action == PointerAction::Move) {
            EnterExit(states, data, over);
            Moved(data, states.dragThreshold);
            states.pointers[e.pointerId] = data;
        } else {
            // The release goes out before the exits, so a touched control gets its up and click
            // calls while still entered.
            Released(data, e.action == PointerAction::Up);
            // A lifted finger is over nothing; the mouse stays where it is.
            EnterExit(states, data,
                      e.pointerId < 0 && e.action == PointerAction::Up ? over : nullptr);
            states.pointers.erase(e.pointerId);
        }
    }
}
