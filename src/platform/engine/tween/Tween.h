// Tween: a handle to one running animation of the TweenEngine, with the fluent setters that shape
// it (ease, delay, loops, clock, callbacks) and the calls that stop it.
#pragma once

#include <cstdint>

#include "platform/engine/base/Action.h"
#include "platform/engine/tween/Ease.h"

class TweenEngine;

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // odd loops run back from the end value to the start value
};

// A Tween is a small value (engine, slot, generation), cheap to copy; a default-made one refers to
// nothing. It reads as inactive once its tween has completed, been killed or lost its target, or
// its engine is gone, so holding one after the end is harmless: every setter and Kill on an
// inactive handle is ignored.
//
// The setters may be called at any time while the tween is active; they take effect from its next
// step. Delay and loops count from the tween's start, so set them in the frame the tween is made.
class Tween {
  public:
    Tween() = default;

    // Made, not yet completed or killed, and its target still alive.
    bool IsActive() const;
    // Active and not paused (a tween in its delay counts as playing).
    bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    // Seconds to wait (on the tween's own clock) before it starts to move. Negative is an error.
    Tween& SetDelay(float seconds);
    // loops: the number of runs (0 and 1 both mean once), or -1 for no end. Below -1 is an error.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // realtime true: the tween reads unscaled time, so it plays while the time scale is 0.
    Tween& SetUpdate(bool realtime);
    // Called once, after the end value has been written, when the last loop ends (or on
    // Kill(true)). Never called for a tween killed without completing or dropped with its target.
    Tween& OnComplete(Action<> callback);
    // Called after every step that wrote a value.
    Tween& OnUpdate(Action<> callback);
    Tween& Pause();
    Tween& Play();

    // Stops the tween. With complete, it first jumps to its final value (the end of its last
    // loop; the end value for endless loops) and calls OnUpdate and OnComplete.
    void Kill(bool complete = false);

    float Duration() const;
    // Seconds played in the current loop (0 during the delay).
    float Elapsed() const;
    int CompletedLoops() const;

    friend bool operator==(const Tween& a, const Tween& b) = default;

  private:
    friend class TweenEngine;
    Tween(std::uint32_t engine, std::uint32_t slot, std::uint32_t generation)
        : engine_(engine), slot_(slot), generation_(generation) {}

    std::uint32_t engine_ = 0;  // the engine's serial, so a handle outliving its engine is inert
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};
