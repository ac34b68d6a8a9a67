// TweenEngine: runs every tween of the game, once per frame in the engine's tween phase (after
// the frame tasks, before LateUpdate), and makes tweens of transforms and of plain values.
//
// Timing, at a fixed step dt (what the game's timelines rely on):
//  - A tween made in frame F starts at that frame's time and first advances in the tween phase of
//    frame F + 1, whether it was made before, during or after the tween phase of F. So a tween of
//    duration d completes in the tween phase of the first frame F + k with k * dt >= d (minus a
//    tolerance of Time::kEpsilon, 10 us): 0.25 s at 1/60 s completes in frame F + 15, exactly
//    like a FrameTask wait of 0.25 s started in frame F resumes in frame F + 15.
//  - On completion the end value is written exactly, then OnUpdate, then OnComplete run.
//  - Leftover time passes on: a loop that ends mid-step spends the rest of the step on the next
//    loop, a delay that ends mid-step spends it on the tween, and a tween made inside an
//    OnComplete callback during the tween phase starts with the leftover of the tween that
//    completed (when both read the same clock). Chains of tweens therefore keep the timeline of
//    their durations and do not drift by a frame per link.
//  - A tween of zero duration writes its end value at once when it is made (so "instant" set-ups
//    made of zero-length tweens read back at once); its callbacks run in the next tween phase.
//  - The start value is read when the tween starts to move (after its delay), so a delayed tween
//    starts from wherever its target is at that moment.
//  - Tweens advance in the order they were made, so of two tweens on one property the newer one
//    writes last.
//
// Ownership: every tween belongs to a target object (the transform it moves, or the owner given
// to a value tween). When the target is destroyed the tween is dropped silently: no further
// writes and no callbacks. KillTweensOf(target) stops all tweens of a target; given a GameObject
// it also stops the tweens of its components.
//
// Callbacks may make, kill and complete tweens (their own included) during the phase: the phase
// walks a snapshot of the tweens that existed when it began, killed ones are skipped, and new ones
// wait for the next frame. An exception from a callback leaves Engine::Step; the other tweens of
// that phase carry on in the next frame.
//
// The phase allocates nothing; making a tween may (its getter and setter are stored).
//
// Killing costs the same however much was killed before: a killed tween's slot is recycled as
// soon as no walk over the tweens (the phase, KillTweensOf, a completing kill) is running, so a
// thousand level resets between two frames neither slow KillTweensOf down nor pile up memory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/tween/Tween.h"

class GameObject;
class RectTransform;
class Transform;

class TweenEngine final : public Engine::Subsystem {
  public:
    // Made by the engine on first use (Engine::GetSubsystem); joins its tween phase.
    explicit TweenEngine(Engine& engine);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The current engine's tweens. Throws std::logic_error when no engine exists.
    static TweenEngine& Instance();

    // Transform tweens; the target is the transform. A null transform is an error
    // (std::invalid_argument), as is a negative duration.
    Tween Move(Transform* target, Vector3 to, float duration);  // world position
    Tween MoveX(Transform* target, float to, float duration);
    Tween MoveY(Transform* target, float to, float duration);
    Tween MoveZ(Transform* target, float to, float duration);
    Tween LocalMove(Transform* target, Vector3 to, float duration);
    Tween LocalMoveX(Transform* target, float to, float duration);
    Tween LocalMoveY(Transform* target, float to, float duration);
    Tween LocalMoveZ(Transform* target, float to, float duration);
    // Local Euler angles in degrees; each angle turns the short way round (at most 180 degrees)
    // and lands exactly on the given angles.
    Tween LocalRotate(Transform* target, Vector3 toEuler, float duration);
    Tween Scale(Transform* target, Vector3 to, float duration);  // local scale
    Tween Scale(Transform* target, float to, float duration);    // uniform local scale
    Tween AnchorPos(RectTransform* target, Vector2 to, float duration);
    Tween AnchorPosX(RectTransform* target, float to, float duration);
    Tween AnchorPosY(RectTransform* target, float to, float duration);

    // Plain values through a getter and a setter, owned by `owner` (a component or a game
    // object; null is an error). Int tweens round to the nearest integer (halves away from 0).
    Tween To(Object* owner, std::function<float()> getter, std::function<void(float)> setter,
             float to, float duration);
    Tween To(Object* owner, std::function<int()> getter, std::function<void(int)> setter, int to,
             float duration);
    Tween To(Object* owner, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
             Vector2 to, float duration);
    Tween To(Object* owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
             Vector3 to, float duration);
    Tween To(Object* owner, std::function<Color()> getter, std::function<void(Color)> setter,
             Color to, float duration);

    // Kills every active tween whose target is `target` (and, for a GameObject, every tween of
    // its components). Tweens made by the completion callbacks of this call are not killed.
    // Returns how many were killed.
    int KillTweensOf(const Object* target, bool complete = false);
    // Kills everything without callbacks.
    void KillAll();
    // Whether `target` (or, for a GameObject, one of its components) has an active tween.
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;
    // Tween slots held, in use or waiting to be reused: what the engine's memory grows with.
    std::size_t StoredCount() const { return slots_.size(); }

    // While only endless tweens run (a pulse that loops for ever) and nothing else moves, they
    // want a frame only every `seconds` (SecondsUntilDue answers that), not every frame: a
    // front end on a battery sets it. 0, the default, asks for every frame.
    void endlessFramePeriod(double seconds) { endlessPeriod_ = seconds > 0.0 ? seconds : 0.0; }
    double endlessFramePeriod() const { return endlessPeriod_; }

    // An endless pulse of a transform's local scale that a front end may play itself: started,
    // no update callback; `elapsed` seconds into its current loop, which runs back from `to` to
    // `from` when `reversed` (a yoyo's odd loops).
    struct EndlessScale {
        Transform* target = nullptr;
        Vector3 from, to;
        double duration = 0.0;
        double elapsed = 0.0;
        bool reversed = false;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
    };
    // The running tweens (paused ones aside) when every one is such a pulse; false, with `out`
    // partly filled, when any other tween runs.
    bool EndlessScales(std::vector<EndlessScale>& out) const;
    // Held, the endless tweens running now neither advance nor want frames (the front end plays
    // them itself); let go, each catches up with the time its clock ran meanwhile, so it goes on
    // as though it had never stopped. Tweens made while held run as ever.
    void HoldEndless(bool hold);
    bool endlessHeld() const { return held_; }

  private:
    double endlessPeriod_ = 0.0;
    bool held_ = false;
    double heldAt_ = 0.0, heldAtUnscaled_ = 0.0;  // the clocks when the hold began
    // The tween phase of one frame: frame number, scaled and real deltas of the frame.
    void Step(std::int64_t frame, double dt, double unscaledDt);

    friend class Tween;

    // Up to four numbers carry any tweened value; the channel says how to read and write them.
    struct Value {
        double v[4] = {0, 0, 0, 0};
    };
    enum class State : std::uint8_t { Free, Live, Dead };

    struct Slot {
        std::uint32_t generation = 1;
        State state = State::Free;
        bool paused = false;
        bool realtime = false;
        bool started = false;  // delay over, start value read
        bool angles = false;   // the short way round for Euler angles
        bool integer = false;
        bool carryRealtime = false;
        bool scale = false;      // of a transform's local scale
        bool held = false;       // an endless tween the front end plays (HoldEndless)
        std::uint8_t count = 0;  // numbers in use
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        int loops = 1;  // -1: endless
        int completedLoops = 0;
        std::int64_t madeFrame = 0;
        double duration = 0;
        double delay = 0;
        double elapsed = 0;    // in the current loop
        double carry = 0;      // leftover handed over by the tween whose completion made this one
        Value from, to, path;  // path: where the curve heads (differs from `to` for angles)
        Ref<Object> target;
        const Object* targetKey = nullptr;
        const Object* ownerObject = nullptr;  // the target's game object, for KillTweensOf
        std::function<Value()> read;
        std::function<void(const Value&)> write;
        Action<> onComplete;
        Action<> onUpdate;
    };

    Tween Make(Object* target, std::uint8_t count, float duration, std::function<Value()> read,
               std::function<void(const Value&)> write, const Value& to);
    Tween MakeTransform(Transform* target, std::uint8_t count, float duration,
                        std::function<Value()> read, std::function<void(const Value&)> write,
                        const Value& to);
    static Slot* Lookup(const Tween& t);
    static void KillHandle(const Tween& t, bool complete);
    Slot* Live(std::uint32_t slot, std::uint32_t generation);
    const Slot* Live(std::uint32_t slot, std::uint32_t generation) const;
    bool Matches(const Slot& s, const Object* target) const;
    void Advance(std::uint32_t index, double dt);
    void WriteAt(Slot& s, double progress, bool reversed);
    void Finish(Slot& s, bool viaStep, double leftover);
    void Kill(Slot& s, bool complete);
    void Release(Slot& s);
    void Compact();
    // Held while slots may be walked or a slot's getter, setter or callback runs; recycles the
    // dead slots when the last one goes (`always`, or once they are half the list).
    struct Busy {
        TweenEngine& e;
        bool always;
        Busy(TweenEngine& engine, bool compactAlways) : e(engine), always(compactAlways) {
            ++e.busy_;
        }
        ~Busy();
    };

    std::deque<Slot> slots_;  // a deque keeps slots in place while callbacks make new ones
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // in the order the tweens were made
    Engine& engine_;
    std::uint32_t serial_;
    int hook_ = 0;
    int dueQuery_ = 0;
    bool stepping_ = false;
    int busy_ = 0;
    std::size_t dead_ = 0;  // entries of active_ no longer live
    // Leftover of the tween whose OnComplete is running, handed to tweens it makes.
    double carry_ = 0;
    bool carryRealtime_ = false;
};
