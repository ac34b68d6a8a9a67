// Synthesis of the pour loop and the completion chime. Both come from a fixed seed, so every
// run makes the same samples.
#include "content/ProceduralSounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/base/Math.h"

namespace Content {

namespace {

// Small xorshift: the clips must not depend on the game's shared generator state.
class Noise {
  public:
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
    }

  private:
    std::uint32_t state_ = 0x9E3779B9u;
};

std::shared_ptr<AudioClip> MakePour() {
    const int n = ProceduralSounds::kFrequency;  // one second, looped
    std::vector<float> data(n);
    Noise noise;
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / ProceduralSounds::kFrequency;
        low += 0.08f * (noise.Next() - low);  // one-pole low pass: a soft rush
        // Bubbles: a slow wobble of the level, whole cycles per second so the loop is seamless.
        const float gurgle = 0.5f + 0.5f * std::sin(2.0f * Mathf::PI * 7.0f * t);
        data[i] = 0.6f * low * (0.6f + 0.4f * gurgle);
    }
    auto clip = AudioClip::Create("Pour", n, 1, ProceduralSounds::kFrequency);
    clip->SetData(data, 0);
    return clip;
}

std::shared_ptr<AudioClip> MakeChime() {
    const int n = ProceduralSounds::kFrequency * 6 / 10;
    std::vector<float> data(n);
    const float notes[] = {1046.5f, 1568.0f};  // C6 and G6
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / ProceduralSounds::kFrequency;
        float v = 0.0f;
        for (int k = 0; k < 2; ++k) {
            const float start = 0.08f * static_cast<float>(k);
            if (t < start) continue;
            const float u = t - start;
            v += std::sin(2.0f * Mathf::PI * notes[k] * u) * std::exp(-6.0f * u);
        }
        data[i] = 0.35f * v;
    }
    auto clip = AudioClip::Create("Chime", n, 1, ProceduralSounds::kFrequency);
    clip->SetData(data, 0);
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> ProceduralSounds::Pour() {
    static const std::shared_ptr<AudioClip> clip = MakePour();
    return clip;
}

std::shared_ptr<AudioClip> ProceduralSounds::Chime() {
    static const std::shared_ptr<AudioClip> clip = MakeChime();
    return clip;
}

}  // namespace Content
