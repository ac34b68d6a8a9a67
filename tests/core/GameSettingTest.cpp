// The shared tube setting: constructor defaults and the palette lookup for ids inside and
// outside the palette.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "content/TubeTemplate.h"
#include "core/Extensions.h"
#include "core/GameSetting.h"

namespace {

using Colvane::Gameplay::GameSetting;

TEST(GameSetting, DefaultsMatchTheTuningRecord) {
    GameSetting s;
    EXPECT_EQ(s.maxStackCount, 4);
    EXPECT_FLOAT_EQ(s.liquidAmount, 0.25f);
    EXPECT_FLOAT_EQ(s.murkiness, 0.0f);
    EXPECT_FLOAT_EQ(s.foamThickness, 0.011f);
    EXPECT_FLOAT_EQ(s.timeFill, 1.0f);
    EXPECT_FLOAT_EQ(s.xAdjusted, 0.4f);
    // A new setting starts with no palette, so GetColor has nothing to return until colors is
    // filled.
    EXPECT_TRUE(s.colors.empty());
    EXPECT_TRUE(s.popDegrees.empty());
}

TEST(GameSetting, GetColorFallsBackToTheFirstColour) {
    GameSetting s;
    s.colors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    struct Case {
        int id;
        Color want;
    };
    // Ids 0 to 2 index the palette. 3 is the first id past its end and -1 the first below it;
    // these and the far ids all give entry 0, red.
    const Case cases[] = {
        {0, Color(1, 0, 0)}, {1, Color(0, 1, 0)},  {2, Color(0, 0, 1)},    {-1, Color(1, 0, 0)},
        {3, Color(1, 0, 0)}, {-7, Color(1, 0, 0)}, {1000, Color(1, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(s.GetColor(c.id), c.want) << "id " << c.id;
}

TEST(GameSetting, GetColorWithoutPaletteIsAnError) {
    GameSetting s;
    // The fallback needs an entry 0 to return, so with an empty palette even id 0 throws.
    EXPECT_THROW(s.GetColor(0), std::logic_error);
}

TEST(Extensions, ReplaceOneComponent) {
    EXPECT_EQ(Colvane::Extensions::SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.5f),
              Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(Colvane::Extensions::SetY(Vector3(1, 2, 3), -4), Vector3(1, -4, 3));
}

// What the tubes need of the scene's authored values, and a palette whose colours stay apart.
TEST(GameSetting, SceneSettingFitsTheTube) {
    const auto s = Brimly::Content::TubeTemplate::MakeSetting();
    ASSERT_GE(s->colors.size(), 14u);
    for (std::size_t i = 0; i < s->colors.size(); ++i) {
        // j stays below i, so each pair is compared once and no colour meets itself, where the
        // distance of 0 would fail.
        for (std::size_t j = 0; j < i; ++j) {
            const Color a = s->colors[i], b = s->colors[j];
            // Straight-line distance in RGB, alpha left out: a gap of 0.1 in all three channels
            // gives about 0.17 and fails, 0.12 gives about 0.21 and passes.
            const float d = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                                      (a.b - b.b) * (a.b - b.b));
            EXPECT_GT(d, 0.2f) << "colours " << j << " and " << i;
        }
    }
    ASSERT_GE(s->popDegrees.size(), static_cast<std::size_t>(s->maxStackCount));
    for (std::size_t i = 1; i < s->popDegrees.size(); ++i)
        EXPECT_LT(s->popDegrees[i], s->popDegrees[i - 1]);  // steeper as the tube empties
    // One entry for each layer count from 0 to the maximum, so four layers need five entries and
    // the last is the full tube.
    ASSERT_EQ(s->col_y.size(), static_cast<std::size_t>(s->maxStackCount + 1));
    // The loop below takes its bound from col_size but also indexes col_y, so unequal sizes must
    // stop the test here.
    ASSERT_EQ(s->col_size.size(), s->col_y.size());
    for (std::size_t n = 1; n < s->col_size.size(); ++n) {
        EXPECT_GT(s->col_size[n], s->col_size[n - 1]);
        EXPECT_GT(s->col_y[n], s->col_y[n - 1]);
    }
    // Four layers fill the liquid column exactly.
    EXPECT_FLOAT_EQ(s->col_size.back(), Brimly::Content::TubeTemplate::kLiquidHeight);
    // The two values are tied: five layers would need a liquidAmount of 0.2.
    EXPECT_FLOAT_EQ(s->liquidAmount * s->maxStackCount, 1.0f);
}

}  // namespace
