// The master volume and pause switch, kept per engine so tests start from the defaults.
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Engine.h"

namespace {
struct ListenerState : Engine::Subsystem {
    float volume = 1.0f;
    bool paused = false;
};
ListenerState& State() {
    return Engine::Current().GetSubsystem<ListenerState>();
}
}  // namespace

float AudioListener::volume() {
    return State().volume;
}
void AudioListener::volume(float value) {
    State().volume = Mathf::Clamp01(value);
}
bool AudioListener::pause() {
    return State().paused;
}
void AudioListener::pause(bool value) {
    State().paused = value;
}
