// Mixer: sums the voices the engine says are playing into interleaved float stereo. Pure C++
// (no SDL, no threads) so that it is tested headless; SdlAudio runs it on SDL's audio thread
// and guards the hand-over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

class Engine;

namespace Brimly::Sdl {

// One playing sound as the frame thread sees it. The clip is shared, so its samples stay alive
// while the audio thread reads them even if the game drops the clip meanwhile.
struct Voice {
    std::uint64_t id = 0;         // the source's identity (its object id), stable while it lives
    std::uint64_t playCount = 0;  // AudioSource::playCount(): a change restarts the voice
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // effective volume 0..1 (master volume and mute applied)
    float pitch = 1.0f;   // playback rate, 0 holds
    bool loop = false;
    int startFrame = 0;  // where a voice the mixer has not seen yet starts (timeSamples)
};

// The voices of every playing, audible source of an engine, ready for Mixer::SetVoices.
std::vector<Voice> CollectVoices(Engine& engine);

class Mixer {
  public:
    static constexpr int kChannels = 2;
    // Starts, restarts and stops are ramped over this long, so a voice never steps in or out.
    static constexpr double kRampSeconds = 0.004;
    // A voice's volume follows a new value with this time constant.
    static constexpr double kGlideSeconds = 0.005;

    explicit Mixer(int deviceFrequency);
    int frequency() const { return frequency_; }
    int rampFrames() const { return ramp_; }

    // Replaces the voice list. A voice whose id is new, or whose playCount differs from the one
    // last seen, starts at its startFrame; a known one keeps its place (volume, pitch and loop
    // take effect from the next sample, the volume gliding there). A voice missing from the list,
    // or replaced by a restart, fades out over the ramp and then stops. A non-looping voice that
    // reached its end stays silent until its playCount changes. The previous list is swapped into
    // `voices`, so the caller frees it (off the audio thread).
    void SetVoices(std::vector<Voice>& voices);

    // Writes `frames` stereo frames into `out` (2 * frames floats), overwriting it. Clips are
    // resampled from their own rate by linear interpolation (rate x pitch); mono clips feed both
    // channels. The sum goes through a soft limiter, so every sample stays within -1..1.
    // Allocates nothing.
    void Mix(float* out, int frames);

    // Voices still sounding (not finished, fading ones included), for tests and the log.
    int ActiveVoices() const;

    struct Cursor {
        double position = 0.0;  // clip frames
        bool finished = false;
        bool releasing = false;  // left the list: fading out
        int ramp = 0;            // frames into the fade-in, or left of the fade-out
        float level = -1.0f;     // volume applied last (-1: not mixed yet)
    };

  private:
    void MixVoice(const Voice& v, Cursor& c, float* out, int frames) const;

    int frequency_;
    int ramp_;
    float glide_;  // share of the way to a new volume covered per frame
    std::vector<Voice> voices_;
    std::vector<Cursor> cursors_;  // one per voice, same order
};

// The limiter Mix applies: the identity up to |x| = 0.75, then a smooth knee towards +-1.
float SoftLimit(float x);

}  // namespace Brimly::Sdl
