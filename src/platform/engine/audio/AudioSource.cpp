// Playback state of a sound source, and the per-engine list that moves every source on at the
// start of each frame.
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/tasks/Time.h"

namespace {

// Sources are moved on in the input phase, before any game code of the frame runs, so the
// order of components never decides how far a sound has got. A disabled source is stopped
// (OnDisable), so the enabled ones are all there is to move. A sound goes on playing while the
// front end sleeps, so the time the clocks skipped counts too.
struct AudioSystem : Engine::Subsystem {
    explicit AudioSystem(Engine& e) {
        e.AddPhaseHook(Phase::Input, [&e] {
            const double dt = e.time().unscaledDeltaTime + e.time().skippedTime;
            ComponentRegistry<AudioSource>::Of(e).ForEach([dt](AudioSource* s) { s->Advance(dt); });
        });
        e.AddDueQuery([&e] {
            double due = Engine::kNever;
            ComponentRegistry<AudioSource>::Of(e).ForEach(
                [&due](AudioSource* s) { due = std::min(due, s->SecondsUntilEnd()); });
            return due;
        });
    }
};

}  // namespace

void AudioSource::Awake() {
    Engine::Current().GetSubsystem<AudioSystem>();
}

void AudioSource::OnEnable() {
    autoPlay_ = playOnAwake_;
}

void AudioSource::OnDisable() {
    Stop();
    autoPlay_ = false;
}

void AudioSource::clip(std::shared_ptr<AudioClip> c) {
    if (c != clip_) {
        // A play on awake still pending survives: code that builds a source gives it its clip
        // after AddComponent has enabled it.
        const bool pending = autoPlay_;
        Stop();
        autoPlay_ = pending;
    }
    clip_ = std::move(c);
}

void AudioSource::volume(float v) {
    volume_ = Mathf::Clamp01(v);
}

void AudioSource::pitch(float p) {
    pitch_ = std::max(0.0f, p);
}

void AudioSource::Play() {
    autoPlay_ = false;
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    playFrame_ = Time::frameCount();
    ++playCount_;
}

void AudioSource::Stop() {
    autoPlay_ = false;
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

float AudioSource::time() const {
    return static_cast<float>(position_);
}

void AudioSource::time(float seconds) {
    float len = clip_ ? clip_->length() : 0.0f;
    position_ = Mathf::Clamp(seconds, 0.0f, len);
}

int AudioSource::timeSamples() const {
    if (!clip_) return 0;
    int frame = static_cast<int>(position_ * clip_->frequency());
    return std::min(frame, std::max(0, clip_->samples() - 1));
}

float AudioSource::effectiveVolume() const {
    if (mute_ || AudioListener::pause()) return 0.0f;
    return volume_ * AudioListener::volume();
}

double AudioSource::SecondsUntilEnd() const {
    if (autoPlay_) return 0.0;
    if (!isPlaying() || !clip_ || loop_ || pitch_ <= 0.0f || AudioListener::pause())
        return Engine::kNever;
    return std::max(0.0, (clip_->length() - position_) / pitch_);
}

void AudioSource::Advance(double seconds) {
    if (autoPlay_) {
        if (playOnAwake_ && isActiveAndEnabled()) Play();
        autoPlay_ = false;
        return;
    }
    if (!isPlaying() || !clip_ || playFrame_ == Time::frameCount()) return;
    if (AudioListener::pause()) return;
    double len = clip_->length();
    position_ += seconds * pitch_;
    if (position_ < len) return;
    if (loop_ && len > 0.0) {
        position_ = std::fmod(position_, len);
    } else {
        Stop();
    }
}
