// The tween phase and the tween factories; the timing rules are in TweenEngine.h.
#include "platform/engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/Time.h"

namespace {

constexpr double kEpsilon = Time::kEpsilon;

void CheckDuration(float duration) {
    // Written as a negation so that NaN fails as well. Zero passes: Make then writes the end value
    // at once.
    if (!(duration >= 0.0f)) throw std::invalid_argument("TweenEngine: negative or NaN duration");
}

template <class T>
T* NotNull(T* p, const char* what) {
    if (!p) throw std::invalid_argument(std::string("TweenEngine: ") + what + " is null");
    return p;
}

// Live tween engines by serial; usually one, so a scan is the cheapest lookup.
struct LiveEngine {
    std::uint32_t serial;
    TweenEngine* engine;
};
// A function-local static is built on first use, so the list exists even for an engine made during
// static initialisation.
std::vector<LiveEngine>& LiveEngines() {
    static std::vector<LiveEngine> live;
    return live;
}
// Starts at 1 because 0 is the engine_ of a default-made Tween, which Lookup takes to mean no
// engine.
std::uint32_t g_nextSerial = 1;

}  // namespace

// Finds the engine by serial rather than through a stored pointer, so a handle that outlives its
// engine matches no entry and yields null.
TweenEngine::Slot* TweenEngine::Lookup(const Tween& t) {
    if (t.engine_ == 0) return nullptr;
    for (const LiveEngine& e : LiveEngines()) {
        if (e.serial == t.engine_) return e.engine->Live(t.slot_, t.generation_);
    }
    return nullptr;
}

void TweenEngine::KillHandle(const Tween& t, bool complete) {
    for (const LiveEngine& e : LiveEngines()) {
        if (e.serial != t.engine_) continue;
        if (Slot* s = e.engine->Live(t.slot_, t.generation_)) {
            // Completing a tween runs callbacks, which may kill or make others; Busy puts
            // compaction off until they are done. With false, it then compacts only once half the
            // list is dead.
            Busy busy(*e.engine, false);
            e.engine->Kill(*s, complete);
        }
        // Serials are unique, so the search ends here. It also means the list is not read again
        // after callbacks that might have changed it.
        return;
    }
}

TweenEngine::Busy::~Busy() {
    // Only the outermost Busy may compact: an outer walk still indexes active_ and holds
    // references to slots.
    if (--e.busy_ > 0 || e.dead_ == 0) return;
    // Spreads the linear cost of compaction over many kills. With 8 entries, 3 dead ones wait (6 <
    // 8) and the fourth triggers it (8 >= 8); `always` skips the threshold.
    if (always || e.dead_ * 2 >= e.active_.size()) e.Compact();
}

TweenEngine::TweenEngine(Engine& engine) : engine_(engine), serial_(g_nextSerial++) {
    LiveEngines().push_back({serial_, this});
    // The hook and the due query below both capture this, so the destructor has to remove them.
    hook_ = engine_.AddPhaseHook(Phase::Tweens, [this] {
        const TimeState& t = engine_.time();
        Step(t.frameCount, t.deltaTime, t.unscaledDeltaTime);
    });
    // A delay counts down frame by frame like the tween itself, so any live tween wants frames;
    // endless ones alone, at their own pace when one is set.
    dueQuery_ = engine_.AddDueQuery([this] {
        // Stays at kNever when nothing can move: paused, held and targetless tweens ask for no
        // frames.
        double due = Engine::kNever;
        for (std::uint32_t index : active_) {
            const Slot& s = slots_[index];
            if (s.state != State::Live || s.paused || s.held || !s.target.Get()) continue;
            // One finite tween settles the answer at 0, whatever else runs. Endless tweens yield
            // endlessPeriod_ only if it is positive and no finite tween is found.
            if (s.loops >= 0 || endlessPeriod_ <= 0.0) return 0.0;
            due = endlessPeriod_;
        }
        return due;
    });
}

TweenEngine::~TweenEngine() {
    engine_.RemovePhaseHook(hook_);
    engine_.RemoveDueQuery(dueQuery_);
    auto& live = LiveEngines();
    // Once the serial is gone from the list, the handles still held by callers read as inactive.
    live.erase(std::remove_if(live.begin(), live.end(),
                              [this](const LiveEngine& e) { return e.serial == serial_; }),
               live.end());
}

TweenEngine& TweenEngine::Instance() {
    return Engine::Current().GetSubsystem<TweenEngine>();
}

// ---- making tweens ----

Tween TweenEngine::Make(Object* target, std::uint8_t count, float duration,
                        std::function<Value()> read, std::function<void(const Value&)> write,
                        const Value& to) {
    // Checked before a slot is taken, so a throw leaves the pool as it was.
    CheckDuration(duration);
    std::uint32_t index;
    // A recycled slot keeps the generation that Release raised, so handles to its former tween do
    // not match the new one.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.state = State::Live;
    s.count = count;
    s.duration = duration;
    // Step passes over a tween until a later frame than this: made in frame 7, it first advances
    // in frame 8. That leaves the rest of the frame for the setters.
    s.madeFrame = engine_.time().frameCount;
    // Non-zero while the completion callback of a stepped tween runs. If that tween overshot by
    // 0.005 s, one made in its callback starts with 0.005 s in hand, so a chain does not lose time
    // at each link.
    s.carry = carry_;
    s.carryRealtime = carryRealtime_;
    // Placeholders until the tween starts: from is then read from the target, and path moves away
    // from to only for angles.
    s.from = s.to = s.path = to;
    s.target = Ref<Object>(target);
    // The bare address is kept for comparing in Matches and still identifies the tween when the
    // Ref no longer yields an object.
    s.targetKey = target;
    // Recording the game object behind a component lets KillTweensOf and IsTweening find the tween
    // through either of them.
    if (auto* c = dynamic_cast<Component*>(target)) {
        s.ownerObject = c->gameObject();
    } else {
        s.ownerObject = target;
    }
    s.read = std::move(read);
    s.write = std::move(write);
    active_.push_back(index);
    // The value lands now, before a delay can be set, but the tween stays active: it completes in
    // a later step, when the caller has had time to attach OnComplete.
    if (duration == 0.0f) s.write(to);
    return Tween(serial_, index, s.generation);
}

Tween TweenEngine::MakeTransform(Transform* target, std::uint8_t count, float duration,
                                 std::function<Value()> read,
                                 std::function<void(const Value&)> write, const Value& to) {
    // Must come before Make, which for a zero duration writes through the pointer at once. The
    // closures keep a bare Transform pointer, so each later call to them relies on a check of the
    // slot's target first.
    NotNull(target, "transform");
    return Make(target, count, duration, std::move(read), std::move(write), to);
}

Tween TweenEngine::Move(Transform* t, Vector3 to, float duration) {
    return MakeTransform(
        t, 3, duration,
        [t] {
            Vector3 p = t->position();
            return Value{{p.x, p.y, p.z, 0}};
        },
        [t](const Value& v) { t->position(Vector3(float(v.v[0]), float(v.v[1]), float(v.v[2]))); },
        Value{{to.x, to.y, to.z, 0}});
}

Tween TweenEngine::MoveX(Transform* t, float to, float duration) {
    return MakeTransform(
        t, 1, duration,
        [t] {
            return Value{{t->position().x, 0, 0, 0}};
        },
        [t](const Value& v) {
            // Reads the position afresh and replaces one axis, so MoveX can run beside MoveY,
            // MoveZ or other code that moves the object along the other axes.
            Vector3 p = t->position();
            p.x = float(v.v[0]);
            t->position(p);
        },
        Value{{to, 0, 0, 0}});
}

Tween TweenEngine::MoveY(Transform* t, float to, float duration) {
    return MakeTransform(
        t, 1, duration,
        [t] {
            return Value{{t->position().y, 0, 0, 0}};
        },
        [t](const Value& v) {
            Vector3 p = t->position();
            p.y = float(v.v[0]);
            t->position(p);
        },
        Value{{to, 0, 0, 0}});
}

Tween TweenEngine::MoveZ(Transform* t, float to, float duration) {
    return MakeTransform(
        t, 1, duration,
        [t] {
            return Value{{t->position().z, 0, 0, 0}};
        },
        [t](const Value& v) {
            Vector3 p = t->position();
            p.z = float(v.v[0]);
            t->position(p);
        },
        Value{{to, 0, 0, 0}});
}

// Works on localPosition, so the target keeps its place relative to its parent while the parent
// itself moves.
Tween TweenEngine::LocalMove(Transform* t, Vector3 to, float duration) {
    return MakeTransform(
        t, 3, duration,
        [t] {
            Vector3 p = t->localPosition();
            return Value{{p.x, p.y, p.z, 0}};
        },
        [t](const Value& v) {
            t->localPosition(Vector3(float(v.v[0]), float(v.v[1]), float(v.v[2])));
        },
        Value{{to.x, to.y, to.z, 0}});
}

Tween TweenEngine::LocalMoveX(Transform* t, float to, float duration) {
    return MakeTransform(
        t, 1, duration,
        [t] {
            return Value{{t->localPosition().x, 0, 0, 0}};
        },
        [t](const Value& v) {
            // As in MoveX, the other two axes are taken from the current position at each write,
            // not from the tween's start.
            Vector3 p = t->localPosition();
            p.x = float(v.v[0]);
            t->localPosition(p);
        },
        Value{{to, 0, 0, 0}});
}

Tween TweenEngine::LocalMoveY(Transform* t, float to, float duration) {
    return MakeTransform(
        t, 1, duration,
        [t] {
            return Value{{t->localPosition().y, 0, 0, 0}};
        },
        [t](const Value& v) {
            Vector3 p = t->localPosition();
            p.y = float(v.v[0]);
            t->localPosition(p);
        },
        Value{{to, 0, 0, 0}});
}

Tween TweenEngine::LocalMoveZ(Transform* t, float to, float duration) {
    return MakeTransform(
        t, 1, duration,
        [t] {
            return Value{{t->localPosition().z, 0, 0, 0}};
        },
        [t](const Value& v) {
            Vector3 p = t->localPosition();
            p.z = float(v.v[0]);
            t->localPosition(p);
        },
        Value{{to, 0, 0, 0}});
}

Tween TweenEngine::LocalRotate(Transform* t, Vector3 to, float duration) {
    Tween tw = MakeTransform(
        t, 3, duration,
        [t] {
            Vector3 e = t->localEulerAngles();
            return Value{{e.x, e.y, e.z, 0}};
        },
        [t](const Value& v) {
            t->localEulerAngles(Vector3(float(v.v[0]), float(v.v[1]), float(v.v[2])));
        },
        Value{{to.x, to.y, to.z, 0}});
    // Setting the flag after Make is early enough: Advance looks at it when the tween starts,
    // which is never in the frame it was made.
    slots_[tw.slot_].angles = true;
    return tw;
}

Tween TweenEngine::Scale(Transform* t, Vector3 to, float duration) {
    Tween tw = MakeTransform(
        t, 3, duration,
        [t] {
            Vector3 s = t->localScale();
            return Value{{s.x, s.y, s.z, 0}};
        },
        [t](const Value& v) {
            t->localScale(Vector3(float(v.v[0]), float(v.v[1]), float(v.v[2])));
        },
        Value{{to.x, to.y, to.z, 0}});
    // Lets EndlessScales pick this tween out and cast its target back to Transform.
    slots_[tw.slot_].scale = true;
    return tw;
}

Tween TweenEngine::Scale(Transform* t, float to, float duration) {
    return Scale(t, Vector3(to, to, to), duration);
}

Tween TweenEngine::AnchorPos(RectTransform* t, Vector2 to, float duration) {
    return MakeTransform(
        t, 2, duration,
        [t] {
            Vector2 p = t->anchoredPosition();
            return Value{{p.x, p.y, 0, 0}};
        },
        [t](const Value& v) { t->anchoredPosition(Vector2(float(v.v[0]), float(v.v[1]))); },
        Value{{to.x, to.y, 0, 0}});
}

Tween TweenEngine::AnchorPosX(RectTransform* t, float to, float duration) {
    return MakeTransform(
        t, 1, duration,
        [t] {
            return Value{{t->anchoredPosition().x, 0, 0, 0}};
        },
        [t](const Value& v) {
            // Only x is replaced, so a simultaneous AnchorPosY keeps control of y.
            Vector2 p = t->anchoredPosition();
            p.x = float(v.v[0]);
            t->anchoredPosition(p);
        },
        Value{{to, 0, 0, 0}});
}

Tween TweenEngine::AnchorPosY(RectTransform* t, float to, float duration) {
    return MakeTransform(
        t, 1, duration,
        [t] {
            return Value{{t->anchoredPosition().y, 0, 0, 0}};
        },
        [t](const Value& v) {
            Vector2 p = t->anchoredPosition();
            p.y = float(v.v[0]);
            t->anchoredPosition(p);
        },
        Value{{to, 0, 0, 0}});
}

Tween TweenEngine::To(Object* owner, std::function<float()> getter,
                      std::function<void(float)> setter, float to, float duration) {
    // The owner bounds the tween's life: once it is destroyed, Step drops the tween without
    // calling getter or setter. A null owner would leave the tween inactive from the start.
    NotNull(owner, "owner");
    // Fails at the call that made the mistake; an empty std::function would otherwise throw later,
    // from inside a step.
    if (!getter || !setter) throw std::invalid_argument("TweenEngine::To: empty getter or setter");
    return Make(
        owner, 1, duration,
        [g = std::move(getter)] {
            return Value{{g(), 0, 0, 0}};
        },
        [s = std::move(setter)](const Value& v) { s(float(v.v[0])); }, Value{{to, 0, 0, 0}});
}

Tween TweenEngine::To(Object* owner, std::function<int()> getter, std::function<void(int)> setter,
                      int to, float duration) {
    NotNull(owner, "owner");
    if (!getter || !setter) throw std::invalid_argument("TweenEngine::To: empty getter or setter");
    // Interpolates in double and rounds at each write, halves away from zero. From 0 to 10 at an
    // eased fraction of 0.26 the value is 2.6 and the setter gets 3; truncation would reach 10
    // only at the very end.
    Tween tw = Make(
        owner, 1, duration,
        [g = std::move(getter)] {
            return Value{{double(g()), 0, 0, 0}};
        },
        [s = std::move(setter)](const Value& v) { s(int(std::lround(v.v[0]))); },
        Value{{double(to), 0, 0, 0}});
    slots_[tw.slot_].integer = true;
    return tw;
}

Tween TweenEngine::To(Object* owner, std::function<Vector2()> getter,
                      std::function<void(Vector2)> setter, Vector2 to, float duration) {
    NotNull(owner, "owner");
    if (!getter || !setter) throw std::invalid_argument("TweenEngine::To: empty getter or setter");
    return Make(
        owner, 2, duration,
        [g = std::move(getter)] {
            Vector2 p = g();
            return Value{{p.x, p.y, 0, 0}};
        },
        [s = std::move(setter)](const Value& v) { s(Vector2(float(v.v[0]), float(v.v[1]))); },
        Value{{to.x, to.y, 0, 0}});
}

Tween TweenEngine::To(Object* owner, std::function<Vector3()> getter,
                      std::function<void(Vector3)> setter, Vector3 to, float duration) {
    NotNull(owner, "owner");
    if (!getter || !setter) throw std::invalid_argument("TweenEngine::To: empty getter or setter");
    return Make(
        owner, 3, duration,
        [g = std::move(getter)] {
            Vector3 p = g();
            return Value{{p.x, p.y, p.z, 0}};
        },
        [s = std::move(setter)](const Value& v) {
            s(Vector3(float(v.v[0]), float(v.v[1]), float(v.v[2])));
        },
        Value{{to.x, to.y, to.z, 0}});
}

Tween TweenEngine::To(Object* owner, std::function<Color()> getter,
                      std::function<void(Color)> setter, Color to, float duration) {
    NotNull(owner, "owner");
    if (!getter || !setter) throw std::invalid_argument("TweenEngine::To: empty getter or setter");
    return Make(
        owner, 4, duration,
        [g = std::move(getter)] {
            Color c = g();
            // Alpha is tweened like the other channels. Nothing is clamped, so a Back or Elastic
            // ease can hand the setter channels beyond the two end colours.
            return Value{{c.r, c.g, c.b, c.a}};
        },
        [s = std::move(setter)](const Value& v) {
            s(Color(float(v.v[0]), float(v.v[1]), float(v.v[2]), float(v.v[3])));
        },
        Value{{to.r, to.g, to.b, to.a}});
}

// ---- queries and kills ----

TweenEngine::Slot* TweenEngine::Live(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots_.size()) return nullptr;
    Slot& s = slots_[slot];
    // The generation differs when the slot has been released, or released and reused, since the
    // handle was made.
    if (s.generation != generation || s.state != State::Live) return nullptr;
    // A tween reads as inactive as soon as its target is gone, even though its slot is not
    // released until a later walk meets it.
    if (!s.target.Get()) return nullptr;
    return &s;
}

const TweenEngine::Slot* TweenEngine::Live(std::uint32_t slot, std::uint32_t generation) const {
    // The cast only saves a second copy of the checks; the other overload changes nothing.
    return const_cast<TweenEngine*>(this)->Live(slot, generation);
}

bool TweenEngine::Matches(const Slot& s, const Object* target) const {
    // Does not ask whether the target still lives, so callers test that themselves. The null test
    // keeps a null argument from matching an owner that is null.
    return s.state == State::Live && target && (s.targetKey == target || s.ownerObject == target);
}

int TweenEngine::KillTweensOf(const Object* target, bool complete) {
    Busy busy(*this, true);  // the walk is linear in the list anyway
    int killed = 0;
    // Callbacks run by Kill may append tweens. Fixing the count leaves those out of this walk, and
    // indexing survives a reallocation of active_, which an iterator would not.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = slots_[active_[i]];
        if (!Matches(s, target)) continue;
        if (!s.target.Get()) {  // its target is gone: dropped, not killed
            Release(s);
            continue;
        }
        Kill(s, complete);
        ++killed;
    }
    return killed;
}

void TweenEngine::KillAll() {
    Busy busy(*this, true);
    for (std::uint32_t index : active_) {
        Slot& s = slots_[index];
        // Released directly, so no final value is written and no callback runs. Nothing can
        // therefore be appended to active_ during this range loop.
        if (s.state == State::Live) Release(s);
    }
}

bool TweenEngine::IsTweening(const Object* target) const {
    for (std::uint32_t index : active_) {
        const Slot& s = slots_[index];
        // Paused and delayed tweens count as well; a tween whose target is gone does not.
        if (Matches(s, target) && s.target.Get()) return true;
    }
    return false;
}

int TweenEngine::ActiveCount() const {
    int n = 0;
    for (std::uint32_t index : active_) {
        const Slot& s = slots_[index];
        // The size of active_ would be too high, as dead slots stay listed until compaction.
        if (s.state == State::Live && s.target.Get()) ++n;
    }
    return n;
}

// Marks the slot dead at once, so its handle reads as inactive; the slot itself is recycled by
// the next compaction, never while a phase may still walk it.
void TweenEngine::Release(Slot& s) {
    s.state = State::Dead;
    // Raising the generation keeps old handles from matching even after the slot is live again.
    // dead_ tells the enclosing Busy whether there is anything to compact.
    ++s.generation;
    ++dead_;
}

void TweenEngine::Kill(Slot& s, bool complete) {
    if (s.state != State::Live) return;
    if (!complete) {
        Release(s);
        return;
    }
    // The final value: the end of the last loop, or the end value when loops never end.
    bool reversed = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
    // A tween killed during its delay has not read its start value yet, but may have to end on it:
    // with 2 yoyo loops the last one runs backwards and WriteAt writes from.
    if (!s.started) {
        s.from = s.read();
        s.started = true;
    }
    // Endless tweens, and those with loops 0, count the current loop as finished instead.
    s.completedLoops = s.loops > 0 ? s.loops : s.completedLoops + 1;
    WriteAt(s, 1.0, reversed);
    // An early kill has no overshoot, so nothing is handed on to a chained tween.
    Finish(s, false, 0.0);
}

bool TweenEngine::EndlessScales(std::vector<EndlessScale>& out) const {
    out.clear();
    for (std::uint32_t index : active_) {
        const Slot& s = slots_[index];
        if (s.state != State::Live || s.paused || !s.target.Get()) continue;
        // A single running tween that does not fit makes the whole answer false, and out may then
        // be partly filled. With no running tweens the result is true and out is empty.
        if (s.loops >= 0 || !s.scale || !s.started || s.onUpdate) return false;
        auto v3 = [](const Value& v) {
            return Vector3(float(v.v[0]), float(v.v[1]), float(v.v[2]));
        };
        EndlessScale e;
        e.target = static_cast<Transform*>(s.target.Get());
        e.from = v3(s.from);
        e.to = v3(s.to);
        e.duration = s.duration;
        e.elapsed = s.elapsed;
        // Same rule as in Advance: with one loop completed, the second is under way and runs
        // backwards.
        e.reversed = s.loopType == LoopType::Yoyo && s.completedLoops % 2 == 1;
        e.ease = s.ease;
        e.loopType = s.loopType;
        out.push_back(e);
    }
    return true;
}

void TweenEngine::HoldEndless(bool hold) {
    // Repeated calls with the same value must do nothing, or a second hold would move the recorded
    // start and lose time already held.
    if (hold == held_) return;
    held_ = hold;
    const TimeState& t = engine_.time();
    if (hold) {
        // Both clocks are noted because each tween picks its own when the hold ends.
        heldAt_ = t.time;
        heldAtUnscaled_ = t.unscaledTime;
        for (std::uint32_t index : active_) {
            Slot& s = slots_[index];
            // A paused pulse is left alone: resumed during the hold, it runs from where it
            // stood rather than leaping by the whole hold when the hold ends.
            if (s.state == State::Live && s.loops < 0 && !s.paused) s.held = true;
        }
        return;
    }
    // Advance below writes values and runs callbacks, so compaction has to wait and the count is
    // fixed as in the other walks.
    Busy busy(*this, true);
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = slots_[active_[i]];
        if (!s.held) continue;
        s.held = false;
        if (s.state != State::Live || !s.target.Get()) continue;
        // The time missed, on the tween's own clock. Held for 7.3 s with a duration of 1 s, it is
        // cut below to 7.3 mod 2 = 1.3 s, so Advance passes through one loop end instead of seven.
        double ran =
            std::max(0.0, s.realtime ? t.unscaledTime - heldAtUnscaled_ : t.time - heldAt_);
        // Whole pairs of loops change nothing (a yoyo comes back to the same way round).
        if (s.duration > kEpsilon) ran = std::fmod(ran, 2.0 * s.duration);
        // A tween paused during the hold gets none of the held time.
        if (!s.paused) Advance(active_[i], ran);
    }
    engine_.MarkActive();
}

// ---- the phase ----

void TweenEngine::Step(std::int64_t frame, double dt, double unscaledDt) {
    // Finish reads this flag to hand leftover time on only from a real step. HoldEndless also goes
    // through Advance, but with the flag down, so its leftover is dropped. The guard resets the
    // state even when a callback throws.
    stepping_ = true;
    struct Guard {
        TweenEngine* e;
        ~Guard() {
            e->stepping_ = false;
            e->carry_ = 0;
        }
    } guard{this};
    Busy busy(*this, true);
    bool moved = false;
    // Tweens made by callbacks in this step lie beyond n and wait for a later frame.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = slots_[active_[i]];
        if (s.state != State::Live || s.paused || s.held || s.madeFrame >= frame) continue;
        if (!s.target.Get()) {
            // The target was destroyed, so the tween ends without a write and without OnUpdate or
            // OnComplete.
            Release(s);
            continue;
        }
        Advance(active_[i], s.realtime ? unscaledDt : dt);
        // Counting down a delay sets this as well, not just writing a value.
        moved = true;
    }
    if (moved) engine_.MarkActive();
}

void TweenEngine::Advance(std::uint32_t index, double dt) {
    Slot& s = slots_[index];
    double bank = dt;
    if (s.carry > 0) {
        // Time carried over from a finished tween counts only if both run on the same clock;
        // scaled and unscaled seconds do not mix. Either way it is cleared and so used at most
        // once.
        if (s.carryRealtime == s.realtime) bank += s.carry;
        s.carry = 0;
    }
    if (!s.started) {
        // With a delay of 0.05 and steps of 0.02, 0.03 and then 0.01 remain. The third step covers
        // that and puts its other 0.01 s into the motion. The tolerance stops rounding from
        // costing an extra frame.
        if (bank < s.delay - kEpsilon) {
            s.delay -= bank;
            return;
        }
        bank = std::max(0.0, bank - s.delay);
        s.delay = 0;
        // Read when the delay ends rather than in Make, so changes to the target in the meantime
        // are respected.
        s.from = s.read();
        if (s.angles) {
            for (int k = 0; k < s.count; ++k) {
                // Makes each angle turn the short way: from 350 to 10 the difference is 20, so
                // path ends at 370 and the value climbs through 360 instead of sweeping back
                // through 180.
                s.path.v[k] = s.from.v[k] + Mathf::DeltaAngle(float(s.from.v[k]), float(s.to.v[k]));
            }
        }
        s.started = true;
    }
    s.elapsed += bank;
    const std::uint32_t generation = s.generation;
    // A long step can end several loops: with a duration of 0.5 and 1.2 elapsed, two loops
    // complete and 0.2 remains. Values at the loop ends passed on the way are not written.
    while (s.elapsed >= s.duration - kEpsilon) {
        // Taken before the count goes up, as it describes the loop now ending. The one after the
        // loop describes the run then in progress.
        const bool reversed = s.loopType == LoopType::Yoyo && s.completedLoops % 2 == 1;
        ++s.completedLoops;
        // The tolerance lets a loop end slightly early, which would make the difference negative.
        const double leftover = std::max(0.0, s.elapsed - s.duration);
        // Treats loops 0 like 1; endless tweens, with loops below 0, never get in here.
        if (s.loops >= 0 && s.completedLoops >= std::max(1, s.loops)) {
            s.elapsed = s.duration;
            WriteAt(s, 1.0, reversed);
            Finish(s, true, leftover);
            return;
        }
        s.elapsed = leftover;
        // A zero-length endless tween would loop for ever within one step: one loop per step.
        if (s.duration <= kEpsilon) break;
    }
    const bool reversed = s.loopType == LoopType::Yoyo && s.completedLoops % 2 == 1;
    // A zero duration has no fraction to compute, so it counts as fully played.
    WriteAt(s, s.duration > 0 ? s.elapsed / s.duration : 1.0, reversed);
    // The setter called by WriteAt may have killed this very tween. Release would then have raised
    // the generation, and OnUpdate must not follow.
    if (s.generation == generation && s.onUpdate) {
        Action<> update = s.onUpdate;  // the slot may be changed by its own callback
        update();
    }
}

void TweenEngine::WriteAt(Slot& s, double progress, bool reversed) {
    Value out;
    // A backward run retraces the same curve instead of easing afresh: at progress 0.25 it
    // evaluates 0.75, which for OutQuad gives 0.9375 of the way to the end value.
    const double e = EaseValue(s.ease, reversed ? 1.0 - progress : progress);
    // The ends are written exactly; overshooting curves (Back, Elastic) pass 1 in between.
    for (int k = 0; k < s.count; ++k) {
        // Besides avoiding rounding, this matters for angles, where path and to differ: going from
        // 350 to 10, the last write is 10 and not 370.
        if (e == 1.0) {
            out.v[k] = s.to.v[k];
        } else if (e == 0.0) {
            out.v[k] = s.from.v[k];
        } else {
            out.v[k] = s.from.v[k] + (s.path.v[k] - s.from.v[k]) * e;
        }
    }
    s.write(out);
}

void TweenEngine::Finish(Slot& s, bool viaStep, double leftover) {
    Action<> update = s.onUpdate;
    Action<> complete = s.onComplete;
    // Released before the callbacks, so they see the handle as inactive, and one that kills the
    // tweens of the same target cannot finish this tween twice.
    Release(s);
    // Finishes can nest, as when a callback completes another tween with Kill(true). Restoring the
    // values on the way out gives the outer completion its own carry back, also after an
    // exception.
    const double savedCarry = carry_;
    const bool savedRealtime = carryRealtime_;
    struct Restore {
        TweenEngine* e;
        double c;
        bool r;
        ~Restore() {
            e->carry_ = c;
            e->carryRealtime_ = r;
        }
    } restore{this, savedCarry, savedRealtime};
    // Only the completion hands the leftover on: it is where chains continue.
    carry_ = 0.0;
    update();
    // Make copies this into tweens created inside complete(). A tween of 0.5 s that has reached
    // 0.51 hands on 0.01 s; one finished by Kill hands on nothing.
    carry_ = viaStep && stepping_ ? leftover : 0.0;
    carryRealtime_ = s.realtime;
    complete();
}

void TweenEngine::Compact() {
    // Shifts live indices forward in place. The write position never passes the read position, and
    // the surviving tweens keep their order.
    auto out = active_.begin();
    for (std::uint32_t index : active_) {
        Slot& s = slots_[index];
        if (s.state == State::Live) {
            *out++ = index;
            continue;
        }
        // Resetting the slot drops its closures and whatever they captured, but the generation has
        // to survive: starting again from its default could make an old handle match a new tween.
        const std::uint32_t generation = s.generation;
        s = Slot{};
        s.generation = generation;
        free_.push_back(index);
    }
    active_.erase(out, active_.end());
    dead_ = 0;
}
