// Time statics: reads of the current engine's clocks.
#include "platform/engine/tasks/Time.h"

#include "platform/engine/scene/Engine.h"

namespace {
const TimeState& T() {
    return Engine::Current().time();
}
}  // namespace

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
    Engine::Current().timeScale(scale);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Engine::Current().fixedDeltaTime());
}
int Time::frameCount() {
    return static_cast<int>(T().frameCount);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().unscaledTime);
}
