// Synthesis of the game's sounds. Noise comes from a fixed seed, so every run makes the same
// samples; tones are sums of decaying partials shaped by short attacks and releases.
#include "content/ProceduralSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/PaintCache.h"
#include "platform/engine/base/Math.h"

namespace Brimly::Content {

namespace {

constexpr float kRate = static_cast<float>(ProceduralSounds::kFrequency);
constexpr float kTwoPi = 2.0f * Mathf::PI;

// Small xorshift: the clips must not depend on the game's shared generator state.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
    }

  private:
    std::uint32_t state_;
};

constexpr int Frames(float seconds) {
    return static_cast<int>(seconds * kRate);
}

// The clips' lengths, known before they are made.
constexpr float kPourSeconds = 1.2f, kPopSeconds = 0.14f, kChimeSeconds = 0.9f,
                kChimeAfterPop = 0.07f, kClickSeconds = 0.05f, kLiftSeconds = 0.09f,
                kPutDownSeconds = 0.12f, kRefuseSeconds = 0.24f, kRiseSeconds = 1.4f,
                kSkipSeconds = 1.6f;
// The pop with the chime that starts kChimeAfterPop into it, whichever ends last.
constexpr int kCompletedFrames =
    std::max(Frames(kPopSeconds), Frames(kChimeAfterPop) + Frames(kChimeSeconds));

float TimeOf(int i) {
    return static_cast<float>(i) / kRate;
}

// A rise over `attack` seconds, then an exponential fall at `decay` per second.
float Envelope(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    const float rise = t < attack ? t / attack : 1.0f;
    return rise * std::exp(-decay * t);
}

// Fades the last `seconds` to silence with a half cosine, so a clip never ends on a step.
void FadeOut(std::vector<float>& s, float seconds) {
    const int n = std::min(Frames(seconds), static_cast<int>(s.size()));
    const size_t start = s.size() - static_cast<size_t>(n);
    for (int i = 0; i < n; ++i) {
        const float g =
            0.5f + 0.5f * std::cos(Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(n));
        s[start + static_cast<size_t>(i)] *= g;
    }
}

// Scales the clip so its loudest sample is `peak`.
void Normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float x : s) m = std::max(m, std::fabs(x));
    if (m <= 0.0f) return;
    for (float& x : s) x *= peak / m;
}

// Synthesised once into 16-bit samples (PaintCache), which every run then plays; made when
// first played, so a program that plays nothing (`brimly sim`, most tests) makes none.
std::shared_ptr<AudioClip> ClipOf(const char* name, int frames,
                                  std::vector<float> (*synthesise)()) {
    auto clip = AudioClip::Create(name, frames, 1, ProceduralSounds::kFrequency);
    clip->FillLater([key = std::string(name), frames, synthesise] {
        const auto count = static_cast<std::size_t>(frames);
        const std::vector<std::int16_t> pcm = PaintCache::Sound(key, count, [&] {
            const std::vector<float> s = synthesise();
            std::vector<std::int16_t> out(s.size());
            for (std::size_t i = 0; i < s.size(); ++i)
                out[i] = static_cast<std::int16_t>(
                    std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
            return out;
        });
        std::vector<float> s(pcm.size());
        for (std::size_t i = 0; i < pcm.size(); ++i) s[i] = static_cast<float>(pcm[i]) / 32767.0f;
        return s;
    });
    return clip;
}

// A struck bar: a fundamental and a few inharmonic partials that die faster, as a glass or a
// marimba key sounds.
float Bell(float freq, float t, float decay) {
    static constexpr float kPartials[][3] = {
        {1.0f, 1.0f, 1.0f}, {2.76f, 0.35f, 2.2f}, {5.4f, 0.12f, 3.5f}};
    float v = 0.0f;
    for (const auto& p : kPartials) {
        if (freq * p[0] >= kRate * 0.45f) continue;  // keep clear of the Nyquist limit
        v += p[1] * std::sin(kTwoPi * freq * p[0] * t) * Envelope(t, 0.004f, decay * p[2]);
    }
    return v;
}

// Flowing water: band-passed noise whose brightness wobbles, with small bubbles whose pitch rises
// as they close. Made a little longer than the loop; the tail is blended into the head so the
// wrap-around is seamless.
std::vector<float> PourSamples() {
    const int loop = Frames(kPourSeconds), blend = Frames(0.15f);
    std::vector<float> s(static_cast<size_t>(loop + blend));
    Noise noise(0x9E3779B9u);
    float low = 0.0f, rumble = 0.0f;
    float bubbleStart = -1.0f, bubbleFreq = 0.0f;
    Noise timing(0x1234567u);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        // Noise between about 200 Hz and 1.2 kHz, its top edge swaying: a soft rush.
        const float cutoff = 0.30f + 0.08f * std::sin(kTwoPi * 3.0f * t);
        low += cutoff * (noise.Next() - low);
        rumble += 0.05f * (low - rumble);
        float v = low - rumble;
        if (t - bubbleStart > 0.07f && timing.Next() > 0.9993f) {
            bubbleStart = t;
            bubbleFreq = 380.0f + 260.0f * (timing.Next() + 1.0f);
        }
        const float u = t - bubbleStart;
        if (bubbleStart >= 0.0f && u < 0.06f)
            v += 0.5f * std::sin(kTwoPi * bubbleFreq * u * (1.0f + 4.0f * u)) *
                 Envelope(u, 0.003f, 60.0f);
        s[i] = v;
    }
    for (int i = 0; i < blend; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(blend);
        const auto head = static_cast<size_t>(i), tail = static_cast<size_t>(loop + i);
        s[head] = s[head] * w + s[tail] * (1.0f - w);
    }
    s.resize(static_cast<size_t>(loop));
    Normalise(s, 0.5f);
    return s;
}

// A cork leaving a bottle's neck: a short tone that drops in pitch over a soft noise puff.
std::vector<float> PopSamples() {
    std::vector<float> s(static_cast<size_t>(Frames(kPopSeconds)));
    Noise noise(0xC0FFEEu);
    float puff = 0.0f, phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        const float freq = 260.0f + 700.0f * std::exp(-40.0f * t);
        phase += kTwoPi * freq / kRate;
        puff += 0.3f * (noise.Next() - puff);
        s[i] =
            std::sin(phase) * Envelope(t, 0.002f, 38.0f) + 0.4f * puff * Envelope(t, 0.001f, 70.0f);
    }
    FadeOut(s, 0.02f);
    Normalise(s, 0.6f);
    return s;
}

std::vector<float> ChimeSamples() {
    std::vector<float> s(static_cast<size_t>(Frames(kChimeSeconds)));
    const float notes[] = {1046.5f, 1568.0f};  // C6, then G6
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        s[i] = Bell(notes[0], t, 5.0f) + 0.8f * Bell(notes[1], t - 0.09f, 4.5f);
    }
    FadeOut(s, 0.08f);
    Normalise(s, 0.45f);
    return s;
}

std::vector<float> CompletedSamples() {
    std::vector<float> pop = PopSamples(), chime = ChimeSamples();
    const size_t offset = static_cast<size_t>(Frames(kChimeAfterPop));
    std::vector<float> s(static_cast<size_t>(kCompletedFrames), 0.0f);
    for (size_t i = 0; i < pop.size(); ++i) s[i] += 0.8f * pop[i];
    for (size_t i = 0; i < chime.size(); ++i) s[offset + i] += chime[i];
    Normalise(s, 0.55f);
    return s;
}

// A soft tick: a high, very short tone.
std::vector<float> ClickSamples() {
    std::vector<float> s(static_cast<size_t>(Frames(kClickSeconds)));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        s[i] = (std::sin(kTwoPi * 1900.0f * t) + 0.4f * std::sin(kTwoPi * 950.0f * t)) *
               Envelope(t, 0.0015f, 90.0f);
    }
    FadeOut(s, 0.01f);
    Normalise(s, 0.35f);
    return s;
}

struct Note {
    float start;  // seconds
    float freq;
    float gain;
};

// A glass leaving its slot: a soft, rising glassy tick.
std::vector<float> LiftSamples() {
    std::vector<float> s(static_cast<size_t>(Frames(kLiftSeconds)));
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        phase += kTwoPi * (1250.0f + 2600.0f * t) / kRate;
        s[i] = (std::sin(phase) + 0.3f * std::sin(2.0f * phase)) * Envelope(t, 0.003f, 45.0f);
    }
    FadeOut(s, 0.015f);
    Normalise(s, 0.25f);
    return s;
}

// A glass set down: a low knock with a short glassy ring over it.
std::vector<float> PutDownSamples() {
    std::vector<float> s(static_cast<size_t>(Frames(kPutDownSeconds)));
    Noise noise(0xD00Du);
    float thud = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        thud += 0.12f * (noise.Next() - thud);
        s[i] = 1.4f * thud * Envelope(t, 0.001f, 80.0f) + 0.5f * Bell(880.0f, t, 30.0f) +
               0.6f * std::sin(kTwoPi * 190.0f * t) * Envelope(t, 0.002f, 55.0f);
    }
    FadeOut(s, 0.02f);
    Normalise(s, 0.3f);
    return s;
}

// No: two short low buzzes falling a tone, soft enough to hear many times.
std::vector<float> RefuseSamples() {
    std::vector<float> s(static_cast<size_t>(Frames(kRefuseSeconds)));
    const Note notes[] = {{0.0f, 311.13f, 1.0f}, {0.11f, 261.63f, 1.0f}};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        float v = 0.0f;
        for (const Note& n : notes) {
            const float u = t - n.start;
            if (u < 0.0f || u > 0.1f) continue;
            // A square-ish tone: the odd partials, each one softer.
            const float tone = std::sin(kTwoPi * n.freq * u) +
                               0.33f * std::sin(3.0f * kTwoPi * n.freq * u) +
                               0.2f * std::sin(5.0f * kTwoPi * n.freq * u);
            const float gate = std::min(1.0f, (0.1f - u) / 0.015f);
            v += n.gain * tone * Envelope(u, 0.006f, 12.0f) * gate;
        }
        s[i] = v;
    }
    FadeOut(s, 0.02f);
    Normalise(s, 0.3f);
    return s;
}

std::vector<float> Jingle(const std::vector<Note>& notes, float seconds) {
    std::vector<float> s(static_cast<size_t>(Frames(seconds)));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        float v = 0.0f;
        for (const Note& n : notes) v += n.gain * Bell(n.freq, t - n.start, 3.2f);
        s[i] = v;
    }
    FadeOut(s, 0.15f);
    Normalise(s, 0.55f);
    return s;
}

// A rising C major arpeggio that lands on a chord.
std::vector<float> JingleRise() {
    return Jingle({{0.00f, 523.25f, 1.0f},
                   {0.11f, 659.25f, 1.0f},
                   {0.22f, 783.99f, 1.0f},
                   {0.36f, 1046.5f, 1.0f},
                   {0.36f, 659.25f, 0.5f},
                   {0.36f, 783.99f, 0.5f}},
                  kRiseSeconds);
}

// G, B, D twice over, the second time an octave up, ending on G.
std::vector<float> JingleSkip() {
    return Jingle({{0.00f, 392.0f, 0.9f},
                   {0.08f, 493.88f, 0.9f},
                   {0.16f, 587.33f, 0.9f},
                   {0.30f, 783.99f, 1.0f},
                   {0.38f, 987.77f, 1.0f},
                   {0.46f, 1174.66f, 1.0f},
                   {0.62f, 1567.98f, 1.0f},
                   {0.62f, 783.99f, 0.6f}},
                  kSkipSeconds);
}

}  // namespace

std::shared_ptr<AudioClip> ProceduralSounds::Pour() {
    static const std::shared_ptr<AudioClip> clip =
        ClipOf("Pour", Frames(kPourSeconds), PourSamples);
    return clip;
}

std::shared_ptr<AudioClip> ProceduralSounds::CorkPop() {
    static const std::shared_ptr<AudioClip> clip =
        ClipOf("CorkPop", Frames(kPopSeconds), PopSamples);
    return clip;
}

std::shared_ptr<AudioClip> ProceduralSounds::Chime() {
    static const std::shared_ptr<AudioClip> clip =
        ClipOf("Chime", Frames(kChimeSeconds), ChimeSamples);
    return clip;
}

std::shared_ptr<AudioClip> ProceduralSounds::Completed() {
    static const std::shared_ptr<AudioClip> clip =
        ClipOf("Completed", kCompletedFrames, CompletedSamples);
    return clip;
}

std::shared_ptr<AudioClip> ProceduralSounds::Click() {
    static const std::shared_ptr<AudioClip> clip =
        ClipOf("Click", Frames(kClickSeconds), ClickSamples);
    return clip;
}

std::shared_ptr<AudioClip> ProceduralSounds::Lift() {
    static const std::shared_ptr<AudioClip> clip =
        ClipOf("Lift", Frames(kLiftSeconds), LiftSamples);
    return clip;
}

std::shared_ptr<AudioClip> ProceduralSounds::PutDown() {
    static const std::shared_ptr<AudioClip> clip =
        ClipOf("PutDown", Frames(kPutDownSeconds), PutDownSamples);
    return clip;
}

std::shared_ptr<AudioClip> ProceduralSounds::Refuse() {
    static const std::shared_ptr<AudioClip> clip =
        ClipOf("Refuse", Frames(kRefuseSeconds), RefuseSamples);
    return clip;
}

std::vector<std::shared_ptr<AudioClip>> ProceduralSounds::WinJingles() {
    static const std::vector<std::shared_ptr<AudioClip>> clips = {
        ClipOf("WinRise", Frames(kRiseSeconds), JingleRise),
        ClipOf("WinSkip", Frames(kSkipSeconds), JingleSkip)};
    return clips;
}

void ProceduralSounds::CreateAll() {
    for (auto make : {&Pour, &Completed, &Click, &Lift, &PutDown, &Refuse}) make();
    WinJingles();
}

}  // namespace Brimly::Content
