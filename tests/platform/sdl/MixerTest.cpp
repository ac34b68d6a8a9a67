// The mixer on its own: looping, pitch, volume, restarts on a new Play, voices that leave, and
// a sum that never leaves -1..1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/Mixer.h"

namespace {

using Brimly::Sdl::Mixer;
using Brimly::Sdl::Voice;

// Feeds the mixer small clips with known samples, pulls interleaved stereo frames out of it and
// compares them with values worked out by hand. Every test builds its own Mixer, hands it the full
// voice list, mixes, and often hands over a changed list and mixes again. Mixing moves playback
// on, so the order and length of these calls decide which clip frame a later check sees. Exact
// values are checked only past the opening fade.
constexpr int kRate = 1000;

// A mono clip whose frame i holds `f(i)`.
template <class F>
std::shared_ptr<AudioClip> Clip(int frames, F f, int rate = kRate) {
    auto clip = AudioClip::Create("test", frames, 1, rate);
    std::vector<float> data(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) data[static_cast<size_t>(i)] = f(i);
    clip->SetData(data, 0);
    return clip;
}

// The value tells which frame was read: frame 40 of Ramp(100) is 0.2. Tests of position use this
// clip, tests of duration a constant one.
std::shared_ptr<AudioClip> Ramp(int frames) {
    return Clip(frames, [frames](int i) {
        return 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    });
}

Voice VoiceOf(std::shared_ptr<AudioClip> clip, std::uint64_t id = 1) {
    Voice v;
    v.id = id;
    v.playCount = 1;
    v.clip = std::move(clip);
    return v;
}

// Left channel of `frames` mixed frames.
std::vector<float> Left(Mixer& m, int frames) {
    // The mixer writes left and right in turn, so frame f's left sample is at 2 * f. Calling this
    // also advances the mixer by `frames`, even when the result is dropped.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.Mix(out.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) left[static_cast<size_t>(f)] = out[static_cast<size_t>(2 * f)];
    return left;
}

// The list replaces the previous one whole; a voice missing from it is on its way out, and an
// empty list stops them all.
void Set(Mixer& m, std::vector<Voice> voices) {
    m.SetVoices(voices);
}

// Counts samples that are not exactly 0. With a constant, nonzero clip that is the number of
// frames it lasted, fades included.
int Sounding(const std::vector<float>& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](float x) { return x != 0.0f; }));
}

TEST(Mixer, ALoopingVoiceWrapsRoundAndAOneShotEnds) {
    for (bool loop : {true, false}) {
        Mixer m(kRate);
        Voice v = VoiceOf(Ramp(100));
        v.loop = loop;
        Set(m, {v});
        // Two and a half rounds of the clip. Looping, frame 230 reads clip frame 30, which is
        // 0.15; the one-shot is silent from frame 100 on.
        const std::vector<float> s = Left(m, 250);
        for (int f = m.rampFrames(); f < 250; ++f) {
            const float want =
                (loop || f < 100) ? 0.5f * static_cast<float>(f % 100) / 100.0f : 0.0f;
            ASSERT_FLOAT_EQ(s[static_cast<size_t>(f)], want) << loop << " " << f;
        }
        EXPECT_EQ(m.ActiveVoices(), loop ? 1 : 0);
    }
}

TEST(Mixer, PitchAndClipRateSetHowLongAClipLasts) {
    struct Case {
        float pitch;
        int clipRate;
        int frames;  // device frames the 400-frame clip lasts
    };
    // The clip lasts 400 / (pitch * clipRate / kRate) frames: pitch 2 gives 200, and half the clip
    // rate gives 800, as half the pitch does.
    const Case cases[] = {
        {1.0f, kRate, 400}, {2.0f, kRate, 200}, {0.5f, kRate, 800}, {1.0f, kRate / 2, 800}};
    for (const Case& c : cases) {
        Mixer m(kRate);
        Voice v = VoiceOf(Clip(
            400, [](int) { return 0.25f; }, c.clipRate));
        v.pitch = c.pitch;
        Set(m, {v});
        EXPECT_EQ(Sounding(Left(m, 2000)), c.frames) << c.pitch << " " << c.clipRate;
    }
}

TEST(Mixer, PitchReadsBetweenSamplesByInterpolation) {
    Mixer m(kRate);
    Voice v = VoiceOf(Ramp(100));
    v.pitch = 0.5f;
    Set(m, {v});
    const std::vector<float> s = Left(m, 20);
    // Output frame 11 reads clip position 11 * 0.5 = 5.5, expected as 0.0275. The fade-in must be
    // over by then.
    EXPECT_FLOAT_EQ(s[11], 0.5f * 5.5f / 100.0f);  // halfway from frame 5 to frame 6
}

TEST(Mixer, VolumeScalesAndVoicesAdd) {
    const auto clip = Clip(50, [](int) { return 0.2f; });
    for (float volume : {0.0f, 0.5f, 1.0f}) {
        Mixer m(kRate);
        // Different ids make these two voices although they share one clip. Their sum peaks at
        // 0.4, low enough for the soft limit to leave it as it is.
        Voice a = VoiceOf(clip, 1), b = VoiceOf(clip, 2);
        a.volume = b.volume = volume;
        Set(m, {a, b});
        EXPECT_FLOAT_EQ(Left(m, 10)[5], 2 * 0.2f * volume) << volume;
    }
}

TEST(Mixer, AVolumeChangeGlidesInsteadOfStepping) {
    Mixer m(48000);
    Voice v = VoiceOf(Clip(
        4800, [](int) { return 0.5f; }, 48000));
    v.loop = true;
    Set(m, {v});
    // Ten milliseconds get the voice past its fade-in, so the drop measured below comes from the
    // volume alone.
    Left(m, 480);
    v.volume = 0.0f;  // the next frame's fade has reached 0
    Set(m, {v});
    const std::vector<float> s = Left(m, 2400);  // 50 ms, ten time constants
    EXPECT_GT(s[0], 0.45f);
    // With a time constant of 240 frames the steepest step is about 0.5 / 240 = 0.002, well under
    // the bound, while a jump would show as 0.5.
    for (size_t f = 1; f < s.size(); ++f) ASSERT_LE(s[f - 1] - s[f], 0.01f) << f;
    EXPECT_LT(s.back(), 0.001f);
}

TEST(Mixer, MonoFeedsBothSidesAndStereoKeepsThem) {
    auto stereo = AudioClip::Create("lr", 10, 2, kRate);
    stereo->SetData(std::vector<float>(20, 0.0f), 0);
    std::vector<float> lr;
    for (int i = 0; i < 10; ++i) lr.insert(lr.end(), {0.1f, -0.3f});
    stereo->SetData(lr, 0);
    Mixer m(kRate);
    Set(m, {VoiceOf(stereo, 1)});
    std::vector<float> out(16);
    // Stops two frames short of the clip's end, so the voice still sounds when it is replaced.
    // Indices 14 and 15 are the left and right of frame 7.
    m.Mix(out.data(), 8);
    EXPECT_FLOAT_EQ(out[14], 0.1f);
    EXPECT_FLOAT_EQ(out[15], -0.3f);
    Set(m, {VoiceOf(Clip(20, [](int) { return 0.4f; }), 2)});
    m.Mix(out.data(), 8);  // the stereo voice fades out meanwhile
    EXPECT_FLOAT_EQ(out[14], 0.4f);
    EXPECT_FLOAT_EQ(out[15], 0.4f);
}

TEST(Mixer, ANewPlayCountRestartsTheVoiceAndTheSameOneGoesOn) {
    Mixer m(kRate);
    Voice v = VoiceOf(Ramp(100));
    Set(m, {v});
    Left(m, 40);
    Set(m, {v});  // the next frame's hand-over: same source, same play
    // Forty frames were consumed, so the next one must be clip frame 40, 0.2; a restart would give
    // 0 here.
    EXPECT_FLOAT_EQ(Left(m, 1)[0], 0.5f * 40 / 100.0f);
    ++v.playCount;  // Play() again while playing
    v.startFrame = 0;
    Set(m, {v});
    const int r = m.rampFrames();
    const std::vector<float> s = Left(m, r + 5);
    // Checked just past the ramp. Had the voice gone on instead of restarting, it would be 41
    // frames further along.
    EXPECT_FLOAT_EQ(s[static_cast<size_t>(r + 4)], 0.5f * static_cast<float>(r + 4) / 100.0f);
}

TEST(Mixer, StartsAndStopsRampInsteadOfStepping) {
    Mixer m(kRate);
    Voice v = VoiceOf(Clip(100, [](int) { return 0.5f; }));
    v.loop = true;
    Set(m, {v});
    const int r = m.rampFrames();
    std::vector<float> s = Left(m, 20);
    for (int f = 1; f <= r; ++f)
        EXPECT_GT(s[static_cast<size_t>(f)], s[static_cast<size_t>(f - 1)]) << f;
    // The first frame stays below one step of an r-step linear ramp, and frame r is the first
    // required to be at full level.
    EXPECT_LT(s[0], 0.5f / static_cast<float>(r));
    EXPECT_FLOAT_EQ(s[static_cast<size_t>(r)], 0.5f);
    Set(m, {});  // stopped
    s = Left(m, 20);
    for (int f = 1; f < r; ++f)
        EXPECT_LT(s[static_cast<size_t>(f)], s[static_cast<size_t>(f - 1)]) << f;
    // Each of the r fade-out frames must be above 0, and everything after them exactly 0.
    EXPECT_EQ(Sounding(s), r);
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, AFinishedOneShotWaitsForItsNextPlayAndALeavingVoiceStops) {
    Mixer m(kRate);
    Voice v = VoiceOf(Clip(10, [](int) { return 0.3f; }));
    Set(m, {v});
    Left(m, 20);
    Set(m, {v});  // the engine may still list it for a frame
    // Same id and same playCount: the mixer must remember that this play has ended, or the clip
    // would sound again.
    EXPECT_EQ(Sounding(Left(m, 20)), 0);
    ++v.playCount;
    Set(m, {v});
    EXPECT_EQ(Sounding(Left(m, 20)), 10);

    Voice loop = VoiceOf(Clip(10, [](int) { return 0.3f; }), 7);
    loop.loop = true;
    Set(m, {loop});
    EXPECT_EQ(Sounding(Left(m, 20)), 20);
    Set(m, {});
    EXPECT_EQ(Sounding(Left(m, 20)), m.rampFrames());  // fades out
    EXPECT_EQ(Sounding(Left(m, 20)), 0);
}

TEST(Mixer, AVoiceNewToTheMixerStartsWhereTheSourceIs) {
    Mixer m(kRate);
    Voice v = VoiceOf(Ramp(100));
    v.startFrame = 60;  // unpaused, or sound handed over late
    Set(m, {v});
    const int r = m.rampFrames();
    // Frame r is the first past the fade, and playback has moved on during it, so it reads clip
    // frame 60 + r.
    EXPECT_FLOAT_EQ(Left(m, r + 1)[static_cast<size_t>(r)],
                    0.5f * static_cast<float>(60 + r) / 100.0f);
}

TEST(Mixer, EightFullScaleVoicesStayWithinOne) {
    Mixer m(48000);
    std::vector<Voice> voices;
    for (int k = 0; k < 8; ++k) {
        Voice v =
            VoiceOf(Clip(
                        480, [k](int i) { return ((i / (k + 2)) % 2) ? 1.0f : -1.0f; }, 48000),
                    static_cast<std::uint64_t>(k + 1));
        v.loop = true;
        voices.push_back(v);
    }
    Set(m, voices);
    std::vector<float> out(2 * 4800);
    m.Mix(out.data(), 4800);
    float peak = 0.0f;
    for (float x : out) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, 1.0f);
    // Keeps the limit from being met by simply turning everything down.
    EXPECT_GT(peak, 0.9f);
}

TEST(SoftLimit, QuietSamplesPassAndLoudOnesBendTowardsOne) {
    for (float x : {0.0f, 0.3f, -0.5f, 0.75f}) EXPECT_FLOAT_EQ(Brimly::Sdl::SoftLimit(x), x);
    float last = Brimly::Sdl::SoftLimit(0.75f);
    for (float x = 0.8f; x < 20.0f; x *= 1.3f) {
        const float y = Brimly::Sdl::SoftLimit(x);
        EXPECT_GE(y, last);
        EXPECT_LE(y, 1.0f);
        // Strictly below 1 is asked only for 0.8, 1.04 and 1.352; louder input may round to 1
        // itself.
        if (x < 1.5f) {
            EXPECT_LT(y, 1.0f) << x;
        }
        EXPECT_FLOAT_EQ(Brimly::Sdl::SoftLimit(-x), -y);
        last = y;
    }
}

}  // namespace
