// Voice bookkeeping and the mixing loop. Mix runs on the audio thread, so it only reads what
// SetVoices prepared and never allocates.
#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace Sdl {

namespace {

constexpr float kKnee = 0.75f;

// Reads one channel of a clip at a fractional frame, linearly between its neighbours. A
// looping voice blends its last frame into its first.
float Sample(const AudioClip& clip, double position, int channel, bool loop) {
    const int frames = clip.samples();
    const int channels = clip.channels();
    const int i = static_cast<int>(position);
    const float frac = static_cast<float>(position - i);
    int next = i + 1;
    if (next >= frames) next = loop ? 0 : frames - 1;
    const auto& d = clip.data();
    const float a = d[static_cast<size_t>(i * channels + channel)];
    const float b = d[static_cast<size_t>(next * channels + channel)];
    return a + (b - a) * frac;
}

void Skip(Mixer::Cursor& c, double frames, double length, bool loop) {
    c.position += frames;
    if (c.position < length) return;
    if (loop)
        c.position = std::fmod(c.position, length);
    else
        c.finished = true;
}

}  // namespace

float SoftLimit(float x) {
    const float m = std::fabs(x);
    if (m <= kKnee) return x;
    const float y = kKnee + (1.0f - kKnee) * std::tanh((m - kKnee) / (1.0f - kKnee));
    return x < 0.0f ? -y : y;
}

Mixer::Mixer(int deviceFrequency) : frequency_(deviceFrequency > 0 ? deviceFrequency : 48000) {}

void Mixer::SetVoices(std::vector<Voice>& voices) {
    std::vector<Cursor> cursors(voices.size());
    for (size_t k = 0; k < voices.size(); ++k) {
        const Voice& v = voices[k];
        Cursor& c = cursors[k];
        auto old = std::find_if(voices_.begin(), voices_.end(),
                                [&](const Voice& o) { return o.id == v.id; });
        if (old != voices_.end() && old->playCount == v.playCount && old->clip == v.clip) {
            c = cursors_[static_cast<size_t>(old - voices_.begin())];
            continue;
        }
        const int frames = v.clip ? v.clip->samples() : 0;
        c.position = std::clamp(v.startFrame, 0, std::max(0, frames - 1));
        c.finished = frames == 0;
    }
    std::swap(voices_, voices);
    std::swap(cursors_, cursors);
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    for (size_t k = 0; k < voices_.size(); ++k) {
        const Voice& v = voices_[k];
        Cursor& c = cursors_[k];
        if (c.finished || !v.clip) continue;
        const AudioClip& clip = *v.clip;
        const double length = clip.samples();
        const double step = static_cast<double>(v.pitch) * clip.frequency() / frequency_;
        if (v.volume <= 0.0f) {
            Skip(c, step * frames, length, v.loop);  // a muted voice keeps time
            continue;
        }
        const int right = clip.channels() > 1 ? 1 : 0;
        for (int f = 0; f < frames; ++f) {
            out[2 * f] += v.volume * Sample(clip, c.position, 0, v.loop);
            out[2 * f + 1] += v.volume * Sample(clip, c.position, right, v.loop);
            c.position += step;
            if (c.position < length) continue;
            if (!v.loop) {
                c.finished = true;
                break;
            }
            c.position = std::fmod(c.position, length);
        }
    }
    for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(frames) * kChannels; ++i)
        out[i] = SoftLimit(out[i]);
}

std::vector<Voice> CollectVoices(Engine&) {
    std::vector<Voice> voices;
    if (AudioListener::pause()) return voices;  // sources hold their place; rejoin from it
    for (AudioSource* s : GameObject::FindObjectsOfType<AudioSource>()) {
        if (!s->isPlaying() || !s->clip()) continue;
        voices.push_back({static_cast<std::uint64_t>(s->GetInstanceID()), s->playCount(),
                          s->clip(), s->effectiveVolume(), s->pitch(), s->loop(),
                          s->timeSamples()});
    }
    return voices;
}

int Mixer::ActiveVoices() const {
    int n = 0;
    for (size_t k = 0; k < voices_.size(); ++k)
        if (!cursors_[k].finished && voices_[k].clip) ++n;
    return n;
}

}  // namespace Sdl
