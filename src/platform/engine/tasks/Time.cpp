// Time statics: reads of the current engine's clocks.
#include "platform/engine/tasks/Time.h"

#include <cmath>
#include <stdexcept>

namespace {
// Borrowed pointers, null until Time::Use fills them; the clocks they point at must outlive their
// use here.
Time::Clocks g_clocks;

const TimeState& T() {
    return Time::State();
}
}  // namespace

void Time::Use(Clocks clocks) {
    g_clocks = clocks;
}
TimeState& Time::State() {
    if (!g_clocks.state) throw std::logic_error("no Engine exists: create one (or a Host) first");
    return *g_clocks.state;
}
void Time::timeScale(TimeState& clock, float scale) {
    // Negating the comparison rejects NaN too, since NaN >= 0 is false; isfinite then turns away
    // infinity. A scale of 0 passes.
    if (!(scale >= 0.0f) || !std::isfinite(scale))
        throw std::invalid_argument("Time::timeScale must be finite and >= 0");
    clock.timeScale = scale;
}

float Time::deltaTime() {
    return static_cast<float>(T().deltaTime);
}
float Time::time() {
    return static_cast<float>(T().time);
}
double Time::timeAsDouble() {
    return T().time;
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return T().unscaledTime;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::timeScale(float scale) {
    timeScale(State(), scale);
}
float Time::fixedDeltaTime() {
    // Called for its throw alone: without an engine the dereference below would go through null.
    // Only state is checked, so Use must be given fixedDeltaTime along with it.
    State();
    return static_cast<float>(*g_clocks.fixedDeltaTime);
}
int Time::frameCount() {
    return static_cast<int>(T().frameCount);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().unscaledTime);
}
