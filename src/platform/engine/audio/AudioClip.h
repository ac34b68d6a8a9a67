// AudioClip: a sound as PCM data (interleaved float samples in -1..1), what the backend mixes.
// Clips are made in code (the game's sounds are procedural) and shared by the sources that
// play them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
  public:
    // Unity's AudioClip.Create: `lengthSamples` frames of `channels` samples each, at
    // `frequency` Hz, all silent. Throws std::invalid_argument for a negative length, fewer than
    // one channel or a frequency of 0 or less.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);
    AudioClip(const AudioClip&) = default;
    AudioClip& operator=(const AudioClip&) = default;
    ~AudioClip();

    const std::string& name() const { return name_; }
    // Frames (samples per channel).
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }

    // Copies interleaved samples in from frame `offsetSamples` on. Throws std::out_of_range when
    // the data would reach past the end or the offset is negative.
    void SetData(const std::vector<float>& data, int offsetSamples);
    // Fills `data` (its size says how many samples) from frame `offsetSamples`, wrapping round
    // the end as a looping source does. Throws std::out_of_range for an offset outside the clip.
    void GetData(std::vector<float>& data, int offsetSamples) const;
    // All samples, interleaved, samples() * channels() of them.
    const std::vector<float>& data() const {
        if (fill_) Realise();
        return data_;
    }
    // The samples come from `fill` when they are first read (a program that never plays a
    // sound never makes it); it must answer samples() * channels() of them. A clip handed to
    // another thread is read once on its own thread first, so `fill` runs there.
    void FillLater(std::function<std::vector<float>()> fill);
    // Clips still to be made, oldest first, on the frame thread: a front end with a sound
    // device makes them one at a time in its first frames, so that neither the start nor the
    // first play of a sound waits for it.
    static bool AnyPending();
    // Makes the oldest; false when there was none.
    static bool MakeOnePending();

  private:
    void Realise() const;

    std::string name_;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    mutable std::vector<float> data_;
    mutable std::function<std::vector<float>()> fill_;
};
