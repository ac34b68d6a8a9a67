// Sound as data: a source moves through its clip on real time, stops at the end unless it
// loops, and says at what volume the backend should mix it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace {
constexpr double kStep = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
  protected:
    Engine engine;
    std::shared_ptr<AudioClip> clip = AudioClip::Create("half", 50, 1, 100);  // 0.5 s
    AudioSource* source = MakeSource();
    static AudioSource* MakeSource() {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->playOnAwake(false);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

TEST_F(AudioSourceTest, PlaysToTheEndOfItsClipAndStopsUnlessLooping) {
    struct Case {
        bool loop;
        int frames;
        bool playing;
        float time;
    };
    const Case cases[] = {
        {false, 15, true, 0.25f},
        {false, 31, false, 0.0f},
        {true, 31, true, 31.0f / 60.0f - 0.5f},
        {true, 61, true, 61.0f / 60.0f - 1.0f},
    };
    for (const Case& c : cases) {
        source->clip(clip);
        source->loop(c.loop);
        source->Play();
        Frames(c.frames);
        EXPECT_EQ(source->isPlaying(), c.playing) << c.loop << " " << c.frames;
        EXPECT_NEAR(source->time(), c.time, 1e-4) << c.loop << " " << c.frames;
        source->Stop();
    }
}

TEST_F(AudioSourceTest, PlaybackFollowsRealTimeFromTheFrameAfterPlay) {
    source->clip(clip);
    engine.timeScale(0.0f);
    Frames(1);
    source->Play();  // between frames: moves on from the next one
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Frames(6);
    EXPECT_NEAR(source->time(), 0.1f, 1e-5);  // the paused game clock does not hold sounds
}

TEST_F(AudioSourceTest, EveryPlayCountsSoAMixerCanRestartAPlayingSound) {
    source->clip(clip);
    EXPECT_EQ(source->playCount(), 0u);
    source->Play();
    Frames(10);
    source->Play();  // again while playing: from the start, and a new count
    EXPECT_EQ(source->playCount(), 2u);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->Pause();
    source->UnPause();
    source->Stop();
    EXPECT_EQ(source->playCount(), 2u);  // only Play counts
    source->clip(nullptr);
    source->Play();  // without a clip nothing starts, nothing counts
    EXPECT_EQ(source->playCount(), 2u);
}

TEST_F(AudioSourceTest, ASourceGivenItsClipAfterAddComponentPlaysOnAwake) {
    auto* built = GameObject::Create("built")->AddComponent<AudioSource>();
    built->clip(clip);  // after AddComponent enabled it, before the next frame
    EXPECT_FALSE(built->isPlaying());
    Frames(1);
    EXPECT_TRUE(built->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakeStartsAgain) {
    source->clip(clip);
    source->playOnAwake(true);
    source->Play();
    Frames(3);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject()->SetActive(true);
    EXPECT_FALSE(source->isPlaying());  // from the next frame on
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->enabled(false);
    source->enabled(true);
    source->Stop();  // a stop before the start wins
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, EffectiveVolumeCombinesVolumeMuteAndMaster) {
    source->volume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->volume(0.5f);
    AudioListener::volume(0.5f);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.25f);
    source->mute(true);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.0f);
}

TEST(AudioClipTest, HoldsInterleavedSamplesAndRefusesDataThatDoesNotFit) {
    auto clip = AudioClip::Create("stereo", 4, 2, 8);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    clip->SetData({0.5f, -0.5f, 0.25f, -0.25f}, 2);
    std::vector<float> out(6);
    clip->GetData(out, 2);  // wraps round the end
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f, 0.0f, 0.0f}));
    EXPECT_THROW(clip->SetData({1, 1, 1}, 3), std::out_of_range);
    EXPECT_THROW(AudioClip::Create("bad", 10, 0, 100), std::invalid_argument);
}

TEST(AudioClipTest, AClipFilledLaterIsMadeWhenFirstReadAndOnlyThen) {
    int made = 0;
    auto clip = AudioClip::Create("later", 3, 1, 100);
    clip->FillLater([&made] {
        ++made;
        return std::vector<float>{0.1f, 0.2f, 0.3f};
    });
    EXPECT_EQ(made, 0);
    EXPECT_FLOAT_EQ(clip->length(), 0.03f);  // known before it is made
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip->data(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    std::vector<float> out(2);
    clip->GetData(out, 1);
    EXPECT_EQ(out, (std::vector<float>{0.2f, 0.3f}));
    EXPECT_EQ(made, 1);

    // A maker that answers another length is a fault of the program, said as such; the clip
    // is left silent rather than short.
    auto wrong = AudioClip::Create("wrong", 4, 1, 100);
    wrong->FillLater([] { return std::vector<float>{1.0f}; });
    EXPECT_THROW(wrong->data(), std::logic_error);
    EXPECT_EQ(wrong->data(), std::vector<float>(4, 0.0f));
}

TEST(AudioClipTest, PendingClipsAreMadeOneAtATimeOldestFirst) {
    while (AudioClip::MakeOnePending()) {
    }
    std::vector<std::string> made;
    auto later = [&made](const char* name) {
        auto clip = AudioClip::Create(name, 1, 1, 100);
        clip->FillLater([&made, name] {
            made.emplace_back(name);
            return std::vector<float>{0.5f};
        });
        return clip;
    };
    auto first = later("first");
    auto gone = later("gone");
    auto read = later("read");
    auto last = later("last");
    gone.reset();        // a clip let go of is not made
    (void)read->data();  // nor one already made by a read
    EXPECT_EQ(made, (std::vector<std::string>{"read"}));
    EXPECT_TRUE(AudioClip::AnyPending());
    EXPECT_TRUE(AudioClip::MakeOnePending());
    EXPECT_EQ(made, (std::vector<std::string>{"read", "first"}));
    EXPECT_TRUE(AudioClip::MakeOnePending());
    EXPECT_FALSE(AudioClip::AnyPending());
    EXPECT_FALSE(AudioClip::MakeOnePending());
    EXPECT_EQ(made, (std::vector<std::string>{"read", "first", "last"}));
    EXPECT_EQ(last->data(), std::vector<float>{0.5f});
}
}  // namespace
