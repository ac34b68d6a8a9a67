// Host: fixed-step frame driving and input queuing.
#include "platform/engine/input/Host.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

Host::Host(double step) {
    // Going through the setter checks the value and sets the engine's frame limit along with
    // step_, which has no initial value of its own.
    this->step(step);
}

Host::Host(const std::string& scene, double step) : Host(step) {
    engine_.LoadScene(scene);
}

void Host::step(double seconds) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(seconds > 0.0) || !std::isfinite(seconds))
        throw std::invalid_argument("Host step must be finite and > 0");
    step_ = seconds;
    // A fixed step longer than the engine's maximum frame is asked for on purpose.
    engine_.maximumDeltaTime(std::max(Engine::kDefaultMaximumDeltaTime, seconds));
}

void Host::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Step(step_);
}

int Host::Advance(double seconds) {
    if (seconds <= 0.0) return 0;
    // The small slack absorbs division rounding: a quotient of 6.0000000001 gives 6 frames, not 7,
    // while 6.5 still gives 7.
    int frames = static_cast<int>(std::ceil(seconds / step_ - 1e-9));
    Step(frames);
    return frames;
}

bool Host::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_.Step(step_);
    }
    // The loop tests before each step, so this last call is what sees the effect of the final
    // frame.
    return done();
}

void Host::PointerDown(int id, Vector2 p) {
    Input::QueuePointerDown(id, p);
}
void Host::PointerMove(int id, Vector2 p) {
    Input::QueuePointerMove(id, p);
}
void Host::PointerUp(int id, Vector2 p) {
    Input::QueuePointerUp(id, p);
}
void Host::KeyDown(KeyCode key) {
    Input::QueueKeyDown(key);
}
void Host::KeyUp(KeyCode key) {
    Input::QueueKeyUp(key);
}

void Host::Tap(int id, Vector2 p) {
    PointerDown(id, p);
    // Running the press's frame first leaves the release for the second step, so no event of the
    // tap is still queued on return.
    Step();
    PointerUp(id, p);
    Step();
}
