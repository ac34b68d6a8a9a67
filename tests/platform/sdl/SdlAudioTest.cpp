// Sound output without a sound card: the dummy driver and a driver that cannot open both leave
// a working, silent output after one log line; the engine's playing sources become voices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/sdl/Mixer.h"
#include "platform/sdl/SdlAudio.h"
#include "support/EnvGuard.h"

namespace {

using Brimly::Sdl::SdlAudio;

// Runs the audio output under two driver names and checks which engine sources are turned into
// voices. Tone supplies a tenth of a second of constant signal, 4800 samples at 48000 per second,
// to both parts. The driver test submits voices by hand and then through Update, while the
// CollectVoices test needs no audio device and reads the voice list directly.
std::shared_ptr<AudioClip> Tone() {
    auto clip = AudioClip::Create("tone", 4800, 1, 48000);
    clip->SetData(std::vector<float>(4800, 0.1f), 0);
    return clip;
}

class SdlAudioTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SdlAudioTest, RunsWithoutASoundCardAfterOneLogLine) {
    Brimly::Support::EnvGuard driver("SDL_AUDIODRIVER", GetParam());
    Debug::Capture log(true);
    {
        SdlAudio audio;
        EXPECT_GT(audio.frequency(), 0);
        Brimly::Sdl::Voice v;
        v.id = 1;
        v.playCount = 1;
        v.clip = Tone();
        audio.Submit({v});
        audio.Submit({});
        Engine engine;
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip(Tone());
        source->Play();
        ASSERT_TRUE(source->isPlaying());
        audio.Update(engine);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("audio: ", 0), 0u) << lines[0];
        if (std::string(GetParam()) == "none-such") {
            EXPECT_FALSE(audio.open());
            EXPECT_EQ(audio.mixedFrames(), 0u);
        }
    }
    EXPECT_TRUE(log.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlAudioTest, ::testing::Values("dummy", "none-such"));

// What a program writes to its stderr (the file descriptor, as C libraries write) while `fn` runs.
template <class Fn>
std::string StderrOf(Fn fn) {
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* into = std::tmpfile();
    ::dup2(::fileno(into), 2);
    fn();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    std::rewind(into);
    for (int c; (c = std::fgetc(into)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(into);
    return text;
}

// ALSA's library looking for a card that is not there says so in a dozen lines of its own; the
// game says "no sound device" once. (With a card, ALSA opens it without a word.)
TEST(SdlAudioAlsa, SaysNothingButTheGamesOwnLine) {
    Brimly::Support::EnvGuard driver("SDL_AUDIODRIVER", "alsa");
    Debug::Capture log(true);  // the game's own lines stay off stderr
    const std::string written = StderrOf([] { SdlAudio audio; });
    EXPECT_EQ(written, "");
    EXPECT_LE(log.lines().size(), 1u);
}

TEST(CollectVoices, ListsThePlayingAudibleSourcesWithTheirState) {
    Engine engine;
    auto* a = GameObject::Create("a")->AddComponent<AudioSource>();
    auto* b = GameObject::Create("b")->AddComponent<AudioSource>();
    for (auto* s : {a, b}) {
        s->playOnAwake(false);
        s->clip(Tone());
    }
    a->volume(0.5f);
    a->pitch(1.5f);
    a->loop(true);
    a->Play();
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    auto voices = Brimly::Sdl::CollectVoices(engine);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].id, static_cast<std::uint64_t>(a->GetInstanceID()));
    EXPECT_EQ(voices[0].clip, a->clip());
    EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_EQ(voices[0].startFrame, a->timeSamples());
    EXPECT_GT(voices[0].startFrame, 0);

    const auto count = voices[0].playCount;
    a->Play();  // again while playing: the mixer sees a new count and restarts
    b->Play();
    voices = Brimly::Sdl::CollectVoices(engine);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].playCount, count + 1);

    AudioListener::pause(true);  // paused: the mixer plays nothing and forgets the places
    EXPECT_TRUE(Brimly::Sdl::CollectVoices(engine).empty());
    AudioListener::pause(false);
}

// The mixer reads clips on the audio thread: one made on first use is made while the frame
// thread collects it, and a clip nobody plays is never made.
TEST(CollectVoices, MakesAPlayingClipThatIsMadeOnFirstUse) {
    Engine engine;
    int made[2] = {0, 0};
    AudioSource* sources[2];
    for (int i = 0; i < 2; ++i) {
        auto clip = AudioClip::Create("later", 8000, 1, 8000);  // one second
        clip->FillLater([&made, i] {
            ++made[i];
            return std::vector<float>(8000, 0.25f);
        });
        sources[i] = GameObject::Create("s")->AddComponent<AudioSource>();
        sources[i]->playOnAwake(false);
        sources[i]->clip(clip);
    }
    sources[0]->Play();
    engine.Step(1.0 / 60);
    EXPECT_EQ(made[0], 0);
    auto voices = Brimly::Sdl::CollectVoices(engine);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 0);
    Brimly::Sdl::Mixer mixer(8000);
    mixer.SetVoices(voices);
    std::vector<float> out(2 * 16);
    mixer.Mix(out.data(), 16);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.0f);
    EXPECT_EQ(made[0], 1);
}

}  // namespace
