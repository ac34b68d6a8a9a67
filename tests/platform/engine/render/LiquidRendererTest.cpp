// The liquid renderer draws only applied layers, stacked from the bottom and cut at the brim,
// and reports a level surface however its glass is tilted.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace {

// Fills a liquid renderer's layers, applies them and reads back what would be drawn. Edits to
// layer(i) stay pending until ApplyLayers turns them into drawnLayers and level, whereas foam
// thickness takes effect directly. The liquid is a child of the glass, so turning the glass also
// turns the liquid's local space, which the surface test depends on.
class LiquidRendererTest : public ::testing::Test {
  protected:
    Engine engine;
    GameObject* glass = GameObject::Create("glass");
    LiquidRenderer* liquid =
        GameObject::Create("liquid", glass->transform())->AddComponent<LiquidRenderer>();
};

TEST_F(LiquidRendererTest, ApplyLayersStacksTheLayersThatHoldLiquid) {
    struct Case {
        std::vector<float> amounts;
        std::vector<std::pair<float, float>> drawn;  // bottom, top
        float level;
    };
    // Empty layers take no space and leave no gap, as the second row shows. In the third the
    // amounts add up to 1.2, so the last layer would span 0.9 to 1.2 and is cut at 1.0.
    const Case cases[] = {
        {{0.25f, 0.25f, 0.0f, 0.0f}, {{0.0f, 0.25f}, {0.25f, 0.5f}}, 0.5f},
        {{0.0f, 0.25f, 0.0f, 0.25f}, {{0.0f, 0.25f}, {0.25f, 0.5f}}, 0.5f},
        {{0.5f, 0.4f, 0.3f, 0.0f}, {{0.0f, 0.5f}, {0.5f, 0.9f}, {0.9f, 1.0f}}, 1.0f},
        {{0.0f, 0.0f, 0.0f, 0.0f}, {}, 0.0f},
    };
    for (const Case& c : cases) {
        // One renderer serves all the cases, so every layer is rewritten to keep amounts from the
        // previous case out.
        for (int i = 0; i < 4; ++i) {
            liquid->layer(i).amount = c.amounts[static_cast<std::size_t>(i)];
            liquid->layer(i).color = Color(0.1f * static_cast<float>(i), 0, 0);
        }
        liquid->ApplyLayers();
        ASSERT_EQ(liquid->drawnLayers().size(), c.drawn.size());
        for (std::size_t k = 0; k < c.drawn.size(); ++k) {
            EXPECT_FLOAT_EQ(liquid->drawnLayers()[k].bottom, c.drawn[k].first);
            EXPECT_FLOAT_EQ(liquid->drawnLayers()[k].top, c.drawn[k].second);
        }
        EXPECT_FLOAT_EQ(liquid->level(), c.level);
    }
}

TEST_F(LiquidRendererTest, EditsReachThePictureOnlyThroughApply) {
    liquid->layer(0) = {Color::red(), 0.25f, 0.3f};
    liquid->ApplyLayers();
    // These edits are not applied yet, so the checks below must still find the single red layer.
    liquid->layer(0).amount = 0.0f;
    liquid->layer(1).amount = 0.25f;
    ASSERT_EQ(liquid->drawnLayers().size(), 1u);
    EXPECT_EQ(liquid->drawnLayers()[0].color, Color::red());
    EXPECT_FLOAT_EQ(liquid->drawnLayers()[0].murkiness, 0.3f);
    liquid->foamThickness(0.011f);  // at once, and only over liquid
    EXPECT_FLOAT_EQ(liquid->drawnFoamThickness(), 0.011f);
    liquid->layer(1).amount = 0.0f;
    // Both layers are now empty, so the drawn foam falls to 0 although the thickness set above was
    // never changed.
    liquid->ApplyLayers();
    EXPECT_FLOAT_EQ(liquid->drawnFoamThickness(), 0.0f);
    EXPECT_THROW(liquid->layer(4), std::out_of_range);
}

TEST_F(LiquidRendererTest, SurfaceStaysLevelWhenTheGlassTilts) {
    for (float tilt : {0.0f, 30.0f, -45.0f}) {
        glass->transform()->localEulerAngles({0, 0, tilt});
        Vector3 n = liquid->LocalSurfaceNormal();
        // The normal seen from the world is up again, whatever the tilt.
        EXPECT_EQ(liquid->transform()->TransformDirection(n), Vector3::up()) << tilt;
        EXPECT_NEAR(liquid->SurfaceAngle(), -tilt, 1e-3) << tilt;
    }
}

// A glass 0.8 x 2.8 with 0.3 of room above its column, as the game's tubes are.
const LiquidShape kGlass{{0.8f, 2.8f}, 0.3f};

Vector2 Normal(float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    return {std::sin(a), std::cos(a)};  // the world's up seen from a glass turned by `degrees`
}

// Area of the glass's inside on the side n . p <= d (polygon clipped, shoelace).
float Below(Vector2 n, float d) {
    const std::vector<Vector2> poly = kGlass.Inside();
    std::vector<Vector2> kept;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        const float dp = n.x * p.x + n.y * p.y - d, dq = n.x * q.x + n.y * q.y - d;
        if (dp <= 0) kept.push_back(p);
        if ((dp < 0) != (dq < 0)) kept.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    float a = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
        a += kept[i].x * kept[(i + 1) % kept.size()].y - kept[(i + 1) % kept.size()].x * kept[i].y;
    return std::abs(a) / 2;
}

TEST(LiquidShapeTest, ALayerKeepsItsAreaHoweverTheGlassLeans) {
    for (float fraction : {0.1f, 0.25f, 0.5f, 0.75f}) {
        const float upright = Below({0, 1}, kGlass.SurfaceOffset({0, 1}, fraction));
        EXPECT_NEAR(kGlass.SurfaceOffset({0, 1}, fraction), 2.8f * (fraction - 0.5f), 1e-5f);
        for (float tilt : {-10.0f, -40.0f, -70.0f, 35.0f}) {
            const Vector2 n = Normal(tilt);
            EXPECT_NEAR(Below(n, kGlass.SurfaceOffset(n, fraction)), upright, 1e-3f)
                << fraction << " at " << tilt;
        }
    }
}

TEST(LiquidShapeTest, ATiltedGlassHoldsWhatStaysBelowItsLowerLip) {
    EXPECT_FLOAT_EQ(kGlass.Holds(Normal(0.0f)), 1.0f);  // upright it holds a full column and more
    EXPECT_NEAR(kGlass.Holds(Normal(-90.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(kGlass.Lip(Normal(-30.0f)), Vector2(0.4f, 1.7f));  // leaning right, over the right
    EXPECT_EQ(kGlass.Lip(Normal(30.0f)), Vector2(-0.4f, 1.7f));
    float previous = 1.0f;
    for (float tilt = -10.0f; tilt >= -90.0f; tilt -= 10.0f) {
        const float held = kGlass.Holds(Normal(tilt));
        EXPECT_LE(held, previous) << tilt;  // the steeper, the less
        previous = held;
    }
    // The tilt that holds a fraction holds just that: the surface is at the lip.
    for (float fraction : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const float tilt = kGlass.TiltHolding(fraction);
        EXPECT_LT(tilt, 0.0f);
        EXPECT_NEAR(kGlass.Holds(Normal(tilt)), fraction, 2e-3f) << fraction;
        const Vector2 n = Normal(tilt);
        const Vector2 lip = kGlass.Lip(n);
        EXPECT_NEAR(kGlass.SurfaceOffset(n, fraction), n.x * lip.x + n.y * lip.y, 2e-3f)
            << fraction;
    }
    EXPECT_FLOAT_EQ(kGlass.TiltHolding(1.2f), 0.0f);
    EXPECT_FLOAT_EQ(kGlass.TiltHolding(0.0f), -90.0f);
}

}  // namespace
