// Voice bookkeeping and the mixing loop. Mix runs on the audio thread, so it only reads what
// SetVoices prepared and never allocates.
#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/ComponentRegistry.h"

namespace Brimly::Sdl {

namespace {

// Mixes a list of voices to stereo, each with a cursor at the same index holding its place and
// fade. CollectVoices gathers what the engine plays, SetVoices carries the cursors of known voices
// over to the new list, and Mix moves them on through MixVoice and limits the sum. Nothing here
// locks, so SetVoices and Mix must not overlap.
constexpr float kKnee = 0.75f;

// Reads one channel of a clip at a fractional frame, linearly between its neighbours. A
// looping voice blends its last frame into its first.
float Sample(const AudioClip& clip, double position, int channel, bool loop) {
    const int frames = clip.samples();
    const int channels = clip.channels();
    const int i = static_cast<int>(position);
    const float frac = static_cast<float>(position - i);
    int next = i + 1;
    // The last frame has no right neighbour, so it blends with the first when looping and with
    // itself otherwise.
    if (next >= frames) next = loop ? 0 : frames - 1;
    const auto& d = clip.data();
    const float a = d[static_cast<size_t>(i * channels + channel)];
    const float b = d[static_cast<size_t>(next * channels + channel)];
    return a + (b - a) * frac;
}

// Moves a cursor without writing sound, under the same end rules as MixVoice.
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
    // tanh has slope 1 at zero, so the curve leaves the straight part without a corner; an input
    // of 1 comes out near 0.94.
    const float y = kKnee + (1.0f - kKnee) * std::tanh((m - kKnee) / (1.0f - kKnee));
    return x < 0.0f ? -y : y;
}

// At 48000 Hz the ramp is 192 frames and the glide covers about 0.4% of the remaining way per
// frame.
Mixer::Mixer(int deviceFrequency)
    : frequency_(deviceFrequency > 0 ? deviceFrequency : 48000),
      ramp_(std::max(1, static_cast<int>(kRampSeconds * frequency_))),
      glide_(static_cast<float>(1.0 - std::exp(-1.0 / (kGlideSeconds * frequency_)))) {}

void Mixer::SetVoices(std::vector<Voice>& voices) {
    std::vector<Voice> next = std::move(voices);
    std::vector<Cursor> cursors(next.size());
    std::vector<bool> kept(voices_.size(), false);
    for (size_t k = 0; k < next.size(); ++k) {
        const Voice& v = next[k];
        Cursor& c = cursors[k];
        bool matched = false;
        for (size_t o = 0; o < voices_.size() && !matched; ++o) {
            const Voice& old = voices_[o];
            if (cursors_[o].releasing || old.id != v.id || old.playCount != v.playCount ||
                old.clip != v.clip)
                continue;
            c = cursors_[o];
            kept[o] = matched = true;
        }
        if (matched) continue;
        const int frames = v.clip ? v.clip->samples() : 0;
        c.position = std::clamp(v.startFrame, 0, std::max(0, frames - 1));
        c.finished = frames == 0;
    }
    // What was sounding and is not carried on fades out instead of stopping on a step.
    for (size_t o = 0; o < voices_.size(); ++o) {
        Cursor c = cursors_[o];
        if (kept[o] || c.finished) continue;
        if (!c.releasing) c.ramp = ramp_;
        c.releasing = true;
        next.push_back(voices_[o]);
        cursors.push_back(c);
    }
    voices = std::move(voices_);
    voices_ = std::move(next);
    cursors_ = std::move(cursors);
}

void Mixer::MixVoice(const Voice& v, Cursor& c, float* out, int frames) const {
    const AudioClip& clip = *v.clip;
    const double length = clip.samples();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device moves 0.5.
    const double step = static_cast<double>(v.pitch) * clip.frequency() / frequency_;
    const int right = clip.channels() > 1 ? 1 : 0;
    // The first mix takes the volume as it is, since the fade-in already softens the start.
    if (c.level < 0.0f) c.level = v.volume;
    if (v.volume <= 0.0f && c.level < 1e-4f) {
        c.level = 0.0f;
        Skip(c, step * frames, length, v.loop);  // a muted voice keeps time
        // A silent voice has nothing to fade, so it ends at once.
        if (c.releasing) c.finished = true;
        return;
    }
    for (int f = 0; f < frames; ++f) {
        // Volume changes arrive once a frame; gliding to them keeps a fade from stepping.
        c.level += (v.volume - c.level) * glide_;
        float gain = c.level;
        if (c.releasing) {
            if (c.ramp <= 0) {
                c.finished = true;
                return;
            }
            // With a ramp of 192 the gain falls from 192/193 to 1/193 before the voice ends; the
            // fade-in climbs through the same values.
            gain *= static_cast<float>(c.ramp--) / static_cast<float>(ramp_ + 1);
        } else if (c.ramp < ramp_) {
            gain *= static_cast<float>(++c.ramp) / static_cast<float>(ramp_ + 1);
        }
        out[2 * f] += gain * Sample(clip, c.position, 0, v.loop);
        out[2 * f + 1] += gain * Sample(clip, c.position, right, v.loop);
        c.position += step;
        if (c.position < length) continue;
        if (!v.loop) {
            c.finished = true;
            return;
        }
        // The remainder is kept, so a loop does not drift: 100.5 in a 100-frame clip continues at
        // 0.5.
        c.position = std::fmod(c.position, length);
    }
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    for (size_t k = 0; k < voices_.size(); ++k)
        if (!cursors_[k].finished && voices_[k].clip)
            MixVoice(voices_[k], cursors_[k], out, frames);
    for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(frames) * kChannels; ++i)
        out[i] = SoftLimit(out[i]);
}

std::vector<Voice> CollectVoices(Engine& engine) {
    std::vector<Voice> voices;
    if (AudioListener::pause()) return voices;  // sources hold their place; rejoin from it
    ComponentRegistry<AudioSource>::Of(engine).ForEach([&voices](AudioSource* s) {
        if (!s->isPlaying() || !s->clip()) return;
        // A clip made on first use is made here, on the frame thread, not on the audio thread.
        (void)s->clip()->data();
        voices.push_back({static_cast<std::uint64_t>(s->GetInstanceID()), s->playCount(), s->clip(),
                          s->effectiveVolume(), s->pitch(), s->loop(), s->timeSamples()});
    });
    return voices;
}

int Mixer::ActiveVoices() const {
    int n = 0;
    for (size_t k = 0; k < voices_.size(); ++k)
        if (!cursors_[k].finished && voices_[k].clip) ++n;
    return n;
}

}  // namespace Brimly::Sdl
