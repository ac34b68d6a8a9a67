// Wobble amplitude from motion, and click-to-place, driven by the fixed-step host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/MotionDetect.h"
#include "common/MoveTarget.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace {

// Steps a host by a fixed frame time and checks the amplitude that motion leaves behind, then
// clicks through a camera and checks where a marker lands. In the amplitude tests the first step
// takes the resting pose, so the object is created before it and moved after it, and the next step
// turns the change into amplitude. The click tests share a fixture that has already run one frame,
// and they tell a hit from a miss by whether the marker left its parking place.
struct MotionCase {
    double step;
    Vector3 move;  // in the one moving frame
    float want;
};

TEST(MotionDetect, OneMovingFrameGainsMovementTimesFrameTime) {
    // Second case: the move (0, 3, 4) has length 5, so 5 x 0.02 gains 0.1, and a decay of 0.04 a
    // second takes 0.04 x 0.02 = 0.0008 in the same frame.
    const MotionCase cases[] = {
        {0.02, Vector3(1, 0, 0), 0.02f - 0.0008f},
        {0.02, Vector3(0, 3, 4), 0.1f - 0.0008f},
        {0.5, Vector3(0, 0, 0.1f), 0.05f - 0.02f},
    };
    for (const MotionCase& c : cases) {
        Host host(c.step);
        GameObject* go = GameObject::Create("Glass");
        auto* motion = go->AddComponent<MotionDetect>();
        motion->targetMat = std::make_shared<Material>("Liquid");
        host.Step();  // start: the resting position is taken
        go->transform()->position(c.move);
        host.Step();
        EXPECT_NEAR(motion->amplitude(), c.want, 1e-6f);
        EXPECT_FLOAT_EQ(motion->targetMat->GetFloat("_Amp"), motion->amplitude());
    }
}

TEST(MotionDetect, StillObjectDecaysBySquareOfRateUntilZero) {
    Host host(0.1);
    GameObject* go = GameObject::Create("Glass");
    auto* motion = go->AddComponent<MotionDetect>();
    host.Step();
    go->transform()->position(Vector3(1, 0, 0));
    host.Step();  // gains 0.1, decays 0.004
    const float start = motion->amplitude();
    ASSERT_NEAR(start, 0.096f, 1e-6f);
    host.Step(10);  // one still second
    EXPECT_NEAR(motion->amplitude(), start - 0.04f, 1e-5f);
    // About 0.056 is left and thirty more steps could take 0.12, so the decay has to stop at zero
    // instead of going negative.
    host.Step(30);
    EXPECT_FLOAT_EQ(motion->amplitude(), 0.0f);
    host.Step(5);
    EXPECT_FLOAT_EQ(motion->amplitude(), 0.0f);
}

TEST(MotionDetect, TurningCountsAQuarterAndTheBoundHolds) {
    // |dz| of the quaternion for a quarter turn is sin(45 deg); a quarter of it, times the
    // frame of 0.5 s, minus the decay of that frame.
    const float gain = 0.5f * 0.25f * std::sin(Mathf::PI / 4.0f) - 0.04f * 0.5f;
    for (float bound : {10.0f, 0.05f}) {
        Host host(0.5);
        GameObject* go = GameObject::Create("Glass");
        auto* motion = go->AddComponent<MotionDetect>();
        motion->maxAmplitude = bound;
        host.Step();
        go->transform()->localEulerAngles(Vector3(0, 0, 90));
        host.Step();
        // The gain is about 0.068, which a bound of 10 leaves alone and 0.05 cuts. The result is
        // the full 0.05, not 0.03, so the bound applies after the frame's decay.
        EXPECT_NEAR(motion->amplitude(), std::min(gain, bound), 1e-6f) << bound;
    }
}

class MoveTargetTest : public ::testing::Test {
  protected:
    MoveTargetTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag("MainCamera");
        cam->transform()->position(Vector3(0, 0, -10));
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic(true);
        camera->orthographicSize(5);
        GameObject* wall = GameObject::Create("Wall");
        wall->layer(3);
        // Centred on the origin, the box spans -2 to 2 in x and y, and its face towards the camera
        // lies at z = -1.
        wall->AddComponent<BoxCollider>()->size(Vector3(4, 4, 2));
        mover_ = GameObject::Create("Marker")->AddComponent<MoveTarget>();
        // No click here can hit this point, so a marker still on it was not moved.
        mover_->transform()->position(Vector3(9, 9, 9));
        host_.Step();
    }

    // Press and release each get a frame of their own, so the next click counts as a fresh press.
    void Click(Vector2 screen) {
        host_.PointerDown(-1, screen);
        host_.Step();
        host_.PointerUp(-1, screen);
        host_.Step();
    }

    Host host_;
    MoveTarget* mover_ = nullptr;
};

TEST_F(MoveTargetTest, ClickMovesToTheHitPoint) {
    mover_->hitLayers = LayerMask(1 << 3);
    const Vector3 screen = Camera::main()->WorldToScreenPoint(Vector3(1, -1, 0));
    Click(Vector2(screen.x, screen.y));
    // The aimed point has z = 0, but the ray stops at the wall's near face, z = -1; the
    // orthographic view keeps x and y.
    EXPECT_EQ(mover_->transform()->position(), Vector3(1, -1, -1));
}

TEST_F(MoveTargetTest, MissesAndOtherLayersChangeNothing) {
    mover_->hitLayers = LayerMask(1 << 4);
    const Vector3 on = Camera::main()->WorldToScreenPoint(Vector3(0, 0, 0));
    Click(Vector2(on.x, on.y));
    EXPECT_EQ(mover_->transform()->position(), Vector3(9, 9, 9));
    mover_->hitLayers = LayerMask(1 << 3);
    // Inside the view's half height of 5 but past the wall's edge at 2, so the layer matches and
    // the ray still meets nothing.
    const Vector3 off = Camera::main()->WorldToScreenPoint(Vector3(4, 4, 0));
    Click(Vector2(off.x, off.y));
    EXPECT_EQ(mover_->transform()->position(), Vector3(9, 9, 9));
    host_.Step(3);  // frames without a fresh press
    EXPECT_EQ(mover_->transform()->position(), Vector3(9, 9, 9));
}

}  // namespace
