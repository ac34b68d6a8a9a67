// The shared tube setting: constructor defaults and the palette lookup for ids inside and
// outside the palette.
#include <gtest/gtest.h>

#include <stdexcept>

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
    const Case cases[] = {
        {0, Color(1, 0, 0)}, {1, Color(0, 1, 0)},  {2, Color(0, 0, 1)},    {-1, Color(1, 0, 0)},
        {3, Color(1, 0, 0)}, {-7, Color(1, 0, 0)}, {1000, Color(1, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(s.GetColor(c.id), c.want) << "id " << c.id;
}

TEST(GameSetting, GetColorWithoutPaletteIsAnError) {
    GameSetting s;
    EXPECT_THROW(s.GetColor(0), std::logic_error);
}

TEST(Extensions, ReplaceOneComponent) {
    EXPECT_EQ(Colvane::Extensions::SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.5f),
              Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(Colvane::Extensions::SetY(Vector3(1, 2, 3), -4), Vector3(1, -4, 3));
}

}  // namespace
