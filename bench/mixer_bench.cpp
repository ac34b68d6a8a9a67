// Cost of the sound and text work of the SDL backend: mixing one 10 ms buffer of eight voices
// (what SDL's audio thread does a hundred times a second), handing a frame's voices over, and
// laying out a label.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/ProceduralSounds.h"
#include "platform/sdl/Mixer.h"
#include "platform/sdl/TextLayout.h"

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kBufferFrames = kDeviceRate / 100;  // 10 ms

// The game's clips at the pitches and volumes a busy moment has: pours, a chime, a jingle.
std::vector<Brimly::Sdl::Voice> EightVoices() {
    using Brimly::Content::ProceduralSounds;
    const std::shared_ptr<AudioClip> clips[] = {
        ProceduralSounds::Pour(),          ProceduralSounds::Pour(),
        ProceduralSounds::Pour(),          ProceduralSounds::Completed(),
        ProceduralSounds::Chime(),         ProceduralSounds::Click(),
        ProceduralSounds::WinJingles()[0], ProceduralSounds::WinJingles()[1]};
    std::vector<Brimly::Sdl::Voice> voices;
    for (int k = 0; k < 8; ++k) {
        Brimly::Sdl::Voice v;
        v.id = static_cast<std::uint64_t>(k + 1);
        v.playCount = 1;
        v.clip = clips[k];
        v.volume = 0.6f;
        v.pitch = 0.9f + 0.05f * static_cast<float>(k);
        v.loop = true;  // keeps all eight sounding however long the benchmark runs
        voices.push_back(v);
    }
    return voices;
}

void BM_Mix10ms8Voices(benchmark::State& state) {
    Brimly::Sdl::Mixer mixer(kDeviceRate);
    auto voices = EightVoices();
    mixer.SetVoices(voices);
    std::vector<float> out(kBufferFrames * Brimly::Sdl::Mixer::kChannels);
    for (auto _ : state) {
        mixer.Mix(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_Mix10ms8Voices)->Unit(benchmark::kMicrosecond);

// One frame's hand-over: the same eight sources again, matched to their places.
void BM_SetVoices8(benchmark::State& state) {
    Brimly::Sdl::Mixer mixer(kDeviceRate);
    auto voices = EightVoices();
    mixer.SetVoices(voices);
    const auto frame = EightVoices();
    for (auto _ : state) {
        auto next = frame;
        mixer.SetVoices(next);
        benchmark::DoNotOptimize(next.data());
    }
}
BENCHMARK(BM_SetVoices8)->Unit(benchmark::kMicrosecond);

// A level label and a wrapped sentence at 1x, glyphs already in the atlas (every frame after
// the first).
void BM_LayoutLabel(benchmark::State& state) {
    std::string error;
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    if (!fonts) {
        state.SkipWithError(error.c_str());
        return;
    }
    Brimly::Sdl::TextSettings s;
    s.fontSize = 48;
    s.alignment = TextAnchor::MiddleCenter;
    const std::string text =
        state.range(0) == 0 ? "Level: 128" : "Tap a tube, then tap where to pour. Thừa màu!";
    const Rect box(0, 0, 600, 240);
    fonts->Layout(text, s, box, 1.0f);
    for (auto _ : state) benchmark::DoNotOptimize(fonts->Layout(text, s, box, 1.0f).quads.data());
}
BENCHMARK(BM_LayoutLabel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
