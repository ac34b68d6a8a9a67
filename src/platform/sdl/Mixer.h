// Mixer: sums the voices the engine says are playing into interleaved float stereo. Pure C++
// (no SDL, no threads) so that it is tested headless; SdlAudio runs it on SDL's audio thread
// and guards the hand-over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/AudioClip.h"

class Engine;

namespace Sdl {

// One playing sound as the frame thread sees it. The clip is shared, so its samples stay alive
// while the audio thread reads them even if the game drops the clip meanwhile.
struct Voice {
    std::uint64_t id = 0;         // the source's identity (its object id), stable while it lives
    std::uint64_t playCount = 0;  // AudioSource::playCount(): a change restarts the voice
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;          // effective volume 0..1 (master volume and mute applied)
    float pitch = 1.0f;           // playback rate, 0 holds
    bool loop = false;
    int startFrame = 0;           // where a voice the mixer has not seen yet starts (timeSamples)
};

// The voices of every playing, audible source of an engine, ready for Mixer::SetVoices.
std::vector<Voice> CollectVoices(Engine& engine);

class Mixer {
  public:
    static constexpr int kChannels = 2;

    explicit Mixer(int deviceFrequency);
    int frequency() const { return frequency_; }

    // Replaces the voice list. A voice whose id is new, or whose playCount differs from the one
    // last seen, starts at its startFrame; a known one keeps its place (volume, pitch and loop
    // take effect from the next sample). Voices missing from the list stop. A non-looping voice
    // that reached its end stays silent until its playCount changes. The previous list is
    // swapped into `voices`, so the caller frees it (off the audio thread).
    void SetVoices(std::vector<Voice>& voices);

    // Writes `frames` stereo frames into `out` (2 * frames floats), overwriting it. Clips are
    // resampled from their own rate by linear interpolation (rate x pitch); mono clips feed both
    // channels. The sum goes through a soft limiter, so every sample stays within -1..1.
    // Allocates nothing.
    void Mix(float* out, int frames);

    // Voices still sounding (not finished), for tests and the log.
    int ActiveVoices() const;

    struct Cursor {
        double position = 0.0;  // clip frames
        bool finished = false;
    };
  private:
    int frequency_;
    std::vector<Voice> voices_;
    std::vector<Cursor> cursors_;  // one per voice, same order
};

// The limiter Mix applies: the identity up to |x| = 0.75, then a smooth knee towards +-1.
float SoftLimit(float x);

}  // namespace Sdl
