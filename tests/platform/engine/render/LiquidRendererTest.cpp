// The liquid renderer draws only applied layers, stacked from the bottom and cut at the brim,
// and reports a level surface however its glass is tilted.
#include <gtest/gtest.h>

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

// The surface angle is measured in the tilted local space and so cancels the tilt: a glass at 30
// degrees reports -30, one at -45 reports 45.
TEST_F(LiquidRendererTest, SurfaceStaysLevelWhenTheGlassTilts) {
    for (float tilt : {0.0f, 30.0f, -45.0f}) {
        glass->transform()->localEulerAngles({0, 0, tilt});
        Vector3 n = liquid->LocalSurfaceNormal();
        // The normal seen from the world is up again, whatever the tilt.
        EXPECT_EQ(liquid->transform()->TransformDirection(n), Vector3::up()) << tilt;
        EXPECT_NEAR(liquid->SurfaceAngle(), -tilt, 1e-3) << tilt;
    }
}
}  // namespace
