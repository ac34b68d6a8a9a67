// Host: fixed-step frame driving and input forwarding.
#include "platform/engine/Host.h"

#include <cmath>
#include <stdexcept>

namespace {
// Drives the engine in fixed steps and forwards pointer and key calls to one input sink shared by
// all hosts. Time is spent in whole frames of `step_` seconds, and an input call throws
// std::logic_error until SetInputSink has supplied its callback.
Host::InputSink& Sink() {
    static Host::InputSink sink;
    return sink;
}
template <class F>
const F& Need(const F& f, const char* what) {
    if (!f) throw std::logic_error(std::string("Host::") + what + ": no input sink is installed");
    return f;
}
}  // namespace

Host::Host(double step) {
    this->step(step);
}

Host::Host(const std::string& scene, double step) : Host(step) {
    engine_.LoadScene(scene);
}

void Host::step(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds))
        throw std::invalid_argument("Host step must be finite and > 0");
    step_ = seconds;
}

void Host::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Step(step_);
}

int Host::Advance(double seconds) {
    if (seconds <= 0.0) return 0;
    // Rounds up to whole frames: 0.05 s at a step of 0.02 is 2.5, so 3 frames. The 1e-9 keeps
    // rounding error just above a whole number from adding a frame.
    int frames = static_cast<int>(std::ceil(seconds / step_ - 1e-9));
    Step(frames);
    return frames;
}

bool Host::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_.Step(step_);
    }
    // One more check, so that a condition met by the last frame counts.
    return done();
}

void Host::PointerDown(int id, Vector2 p) {
    Need(Sink().pointerDown, "PointerDown")(id, p);
}
void Host::PointerMove(int id, Vector2 p) {
    Need(Sink().pointerMove, "PointerMove")(id, p);
}
void Host::PointerUp(int id, Vector2 p) {
    Need(Sink().pointerUp, "PointerUp")(id, p);
}
void Host::KeyDown(int key) {
    Need(Sink().keyDown, "KeyDown")(key);
}
void Host::SetInputSink(InputSink sink) {
    Sink() = std::move(sink);
}
