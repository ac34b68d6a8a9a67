// AudioSource: a component that plays one AudioClip: what the backend mixes is the clip from
// `timeSamples()` on, at `effectiveVolume()`, for every source that `isPlaying()`.
//
// Playback runs on real time (the game's time scale does not slow sounds). The position moves
// on by the frame's unscaled delta at the start of each frame after the one Play was called
// in, so a sound started in frame N reads time 0 through frame N. A source that reaches the
// end of its clip stops (time back to 0) unless it loops, when it wraps round. Disabling the
// source or deactivating its object stops it; enabling it plays when `playOnAwake` is set, at
// the start of the next frame (so code that builds a source can give it its clip first).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/scene/Component.h"

class AudioSource : public Component {
  public:
    using Registries = ComponentRegistries<AudioSource>;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the source.
    void clip(std::shared_ptr<AudioClip> c);

    float volume() const { return volume_; }
    void volume(float v);  // clamped to 0..1
    // Playback rate (1 = normal); 0 holds the position. Negative values are clamped to 0.
    float pitch() const { return pitch_; }
    void pitch(float p);
    bool loop() const { return loop_; }
    void loop(bool l) { loop_ = l; }
    bool mute() const { return mute_; }
    void mute(bool m) { mute_ = m; }
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool p) { playOnAwake_ = p; }

    // Starts from the beginning (again, if it was playing). Without a clip nothing plays.
    void Play();
    // Goes up by one on every Play that starts the clip, so a mixer that already plays this
    // source restarts its voice when a second Play comes while it is playing.
    std::uint64_t playCount() const { return playCount_; }
    void Stop();
    // Holds the position; Play starts over, UnPause goes on.
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }

    // Position in the clip, in seconds and in frames. Setting it is clamped into the clip.
    float time() const;
    void time(float seconds);
    int timeSamples() const;

    // volume x master volume, 0 when muted or the listener is paused.
    float effectiveVolume() const;

    // Real seconds until a playing one-shot ends and stops (Engine::SecondsUntilDue reads it):
    // 0 while a playOnAwake start is pending; Engine::kNever for a loop, a paused or stopped
    // source, a pitch of 0 or a paused listener.
    double SecondsUntilEnd() const;

    // Moves playback on by `seconds` of real time (the engine calls it once per frame).
    void Advance(double seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    bool paused_ = false;
    bool autoPlay_ = false;
    double position_ = 0.0;  // seconds
    // The frame Play was called in: it does not move on in that frame.
    long long playFrame_ = -1;
    std::uint64_t playCount_ = 0;
};
