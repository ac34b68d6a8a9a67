// The made sounds: short, audible, silent at both ends of a one-shot and seamless round the
// pour's loop, so none of them clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/ProceduralSounds.h"

namespace {

using Brimly::Content::ProceduralSounds;

struct ClipCase {
    const char* name;
    std::shared_ptr<AudioClip> (*make)();
    bool loops;
    float maxSeconds;
};

std::shared_ptr<AudioClip> FirstJingle() {
    return ProceduralSounds::WinJingles().at(0);
}
std::shared_ptr<AudioClip> SecondJingle() {
    return ProceduralSounds::WinJingles().at(1);
}

const ClipCase kClips[] = {
    {"pour", &ProceduralSounds::Pour, true, 2.0f},
    {"pop", &ProceduralSounds::CorkPop, false, 0.3f},
    {"chime", &ProceduralSounds::Chime, false, 1.2f},
    {"completed", &ProceduralSounds::Completed, false, 1.2f},
    {"click", &ProceduralSounds::Click, false, 0.1f},
    {"win 1", &FirstJingle, false, 2.0f},
    {"win 2", &SecondJingle, false, 2.0f},
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

float LargestStep(const std::vector<float>& s) {
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST_P(ClipTest, IsShortAudibleAndWithinRange) {
    const auto clip = GetParam().make();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), ProceduralSounds::kFrequency);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LE(clip->length(), GetParam().maxSeconds);
    float peak = 0.0f;
    for (float x : clip->data()) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.6f);  // room for a few at once before the mixer's limiter bends them
    EXPECT_EQ(GetParam().make(), clip);  // made once, shared
}

TEST_P(ClipTest, EndsDoNotClick) {
    const auto& s = GetParam().make()->data();
    if (GetParam().loops) {
        // Round the loop the step from the last sample to the first is like any other.
        EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(s));
        return;
    }
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    // The attack rises over a few milliseconds rather than jumping.
    const float attack = *std::max_element(
        s.begin(), s.begin() + 10, [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_LT(std::fabs(attack), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipTest, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& p) {
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(ProceduralSounds, TheTwoWinJinglesDiffer) {
    const auto jingles = ProceduralSounds::WinJingles();
    ASSERT_EQ(jingles.size(), 2u);
    EXPECT_NE(jingles[0]->data(), jingles[1]->data());
}

}  // namespace
