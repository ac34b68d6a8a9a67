// Camera conversions between screen pixels, viewport fractions and world space (orthographic and
// perspective, with a viewport rectangle), picking a box through a pixel, Camera::main and the
// Screen values the host sets.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace {

// Checks the camera's conversions against points worked out by hand, then by sending results back
// through the opposite conversion. The CameraTest fixture gives each test its own engine, screen
// and camera, and the tests change viewport, projection or pose in place before converting.
// Vectors are compared axis by axis, with a wider tolerance where the values are pixels. Rays are
// checked by origin and direction, and also through Physics::Raycast, which ties a pixel to the
// box seen there.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
  protected:
    // Constructed before SetUp runs, and it has to be: a new Engine puts Screen back to its
    // defaults, so a resolution set earlier would be lost.
    Engine engine;
    Camera* cam = nullptr;

    // An orthographic camera at z = -10 looking along +z, size 5, drawing into the middle of
    // the right half of a 1080 x 1920 screen: pixels x 540..1080, y 480..1440 (aspect 0.5625).
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        GameObject* go = GameObject::Create("Main Camera");
        go->tag("MainCamera");
        go->transform()->position(Vector3(0, 0, -10));
        cam = go->AddComponent<Camera>();
        cam->orthographic(true);
        // Half the visible height: 10 units span the viewport's 960 pixels, so 96 pixels make one
        // unit on both axes.
        cam->orthographicSize(5);
        cam->rect(Rect(0.5f, 0.25f, 0.5f, 0.5f));
    }
    BoxCollider* Box(const char* name, Vector3 at, float side) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(at);
        auto* c = go->AddComponent<BoxCollider>();
        c->size(Vector3(side, side, side));
        return c;
    }
};

TEST_F(CameraTest, ViewportInPixels) {
    EXPECT_EQ(cam->pixelRect(), Rect(540, 480, 540, 960));
    EXPECT_EQ(cam->pixelWidth(), 540);
    EXPECT_EQ(cam->pixelHeight(), 960);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    // x runs from -0.5 to 0.5 and keeps 0 to 0.5, which is 540 pixels; y runs from 0 to 1.5 and
    // keeps 0 to 1, which is 1920.
    cam->rect(Rect(-0.5f, 0.0f, 1.0f, 1.5f));  // clipped to the screen
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 540, 1920));
}

struct PixelCase {
    const char* what;
    Vector3 pixel;  // z: distance in front of the camera
    Vector3 world;
    // gtest finds this by argument-dependent lookup and prints the case's name on a failure
    // instead of its raw bytes.
    friend void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.what; }
};

class OrthoPixels : public CameraTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(OrthoPixels, ScreenAndWorldMeetThroughTheViewport) {
    const PixelCase c = GetParam();
    ExpectNear(cam->ScreenToWorldPoint(c.pixel), c.world);
    // The tolerance is in pixels here: at 96 pixels per unit, an error of 1e-4 units is already
    // about 0.01 pixel.
    ExpectNear(cam->WorldToScreenPoint(c.world), c.pixel, 1e-2f);
    const Ray ray = cam->ScreenPointToRay(c.pixel);
    ExpectNear(ray.direction, Vector3(0, 0, 1));
    // The ray starts on the near plane, not at the camera, and the depth in the pixel's z has no
    // effect on it: the cases pass 10 and 12 and expect the same start.
    ExpectNear(ray.origin, Vector3(c.world.x, c.world.y, -10 + cam->nearClipPlane()));
}

// Half extents of the view: 5 high, 5 * 0.5625 = 2.8125 wide.
INSTANTIATE_TEST_SUITE_P(
    Table, OrthoPixels,
    ::testing::Values(
        PixelCase{"viewport centre", Vector3(810, 960, 10), Vector3(0, 0, 0)},
        PixelCase{"viewport bottom left", Vector3(540, 480, 10), Vector3(-2.8125f, -5, 0)},
        PixelCase{"viewport top right", Vector3(1080, 1440, 12), Vector3(2.8125f, 5, 2)},
        PixelCase{"quarter way", Vector3(675, 720, 10), Vector3(-1.40625f, -2.5f, 0)},
        PixelCase{"left of the viewport", Vector3(270, 960, 10), Vector3(-5.625f, 0, 0)}));

TEST_F(CameraTest, ScreenPointToRayHitsTheBoxUnderThatPixel) {
    Box("centre", Vector3(0, 0, 0), 0.5f);
    Box("low left", Vector3(-1.40625f, -2.5f, 0), 0.5f);
    Box("high right", Vector3(2.0f, 4.0f, 3.0f), 0.5f);
    // Goes through Camera::main(), which is cam because SetUp tags it, so changes made to cam
    // between picks take effect here.
    auto pick = [&](Vector3 pixel) -> std::string {
        RaycastHit hit;
        if (!Physics::Raycast(Camera::main()->ScreenPointToRay(pixel), hit, 100.0f)) return "none";
        return hit.collider->gameObject()->name();
    };
    EXPECT_EQ(pick(Vector3(810, 960, 0)), "centre");
    EXPECT_EQ(pick(Vector3(675, 720, 0)), "low left");
    // The point is off the box's centre but inside its x range of 1.75 to 2.25 and y range of 3.75
    // to 4.25, so the ray along z must still meet it.
    EXPECT_EQ(pick(cam->WorldToScreenPoint(Vector3(2.1f, 3.9f, 3.0f))), "high right");
    EXPECT_EQ(pick(Vector3(700, 960, 0)), "none");  // 1.15 units left of the centre box
    // The same pixel through a full-screen viewport lands elsewhere.
    cam->rect(Rect(0, 0, 1, 1));
    // Ten units now span 1920 pixels, 192 per unit, so this pixel is at about (0.70, -1.25), clear
    // of the three boxes.
    EXPECT_EQ(pick(Vector3(675, 720, 0)), "none");
    EXPECT_EQ(pick(Vector3(540, 960, 0)), "centre");
}

// The turn must move the ray's start as well as its direction: the near plane now lies along x
// from the camera, while z stays at -10.
TEST_F(CameraTest, OrthographicRaysFollowTheCamerasTurn) {
    cam->transform()->localEulerAngles(Vector3(0, 90, 0));  // looking along +x
    const Ray ray = cam->ScreenPointToRay(Vector3(810, 960, 0));
    ExpectNear(ray.direction, Vector3(1, 0, 0));
    ExpectNear(ray.origin, Vector3(cam->nearClipPlane(), 0, -10));
}

TEST_F(CameraTest, PerspectiveProjection) {
    Screen::SetResolution(1000, 1000);
    cam->orthographic(false);
    // With a 90 degree field of view and a square viewport, half the view is as wide and as high
    // as the depth: 10 units at depth 10, 4 at depth 4.
    cam->fieldOfView(90);
    cam->rect(Rect(0, 0, 1, 1));
    cam->transform()->position(Vector3::zero());
    ExpectNear(cam->ScreenToWorldPoint(Vector3(1000, 500, 10)), Vector3(10, 0, 10));
    ExpectNear(cam->ScreenToWorldPoint(Vector3(500, 0, 4)), Vector3(0, -4, 4));
    // 5 units of a half width of 10 is halfway from the centre to the edge: 500 + 0.5 * 500 = 750.
    ExpectNear(cam->WorldToScreenPoint(Vector3(5, 5, 10)), Vector3(750, 750, 10), 1e-2f);
    const Ray edge = cam->ScreenPointToRay(Vector3(1000, 500, 0));
    ExpectNear(edge.direction, Vector3(1, 0, 1).normalized());
    // The near plane is 0.3 away along the forward axis, and the edge ray leaves at 45 degrees, so
    // it starts 0.3 to the side as well.
    ExpectNear(edge.origin, Vector3(0.3f, 0, 0.3f));
}

TEST_F(CameraTest, TurnedPerspectiveRoundTrips) {
    cam->orthographic(false);
    cam->transform()->position(Vector3(1, 2, 3));
    cam->transform()->localEulerAngles(Vector3(30, 45, 0));
    // The last pixel lies outside the viewport, which starts at (540, 480); the conversions must
    // extend past its edges without clamping.
    for (Vector3 pixel : {Vector3(600, 500, 5), Vector3(1000, 1400, 20), Vector3(300, 200, 1)}) {
        const Vector3 world = cam->ScreenToWorldPoint(pixel);
        ExpectNear(cam->WorldToScreenPoint(world), pixel, 1e-2f);
        const Vector3 v = cam->WorldToViewportPoint(world);
        ExpectNear(cam->ViewportToWorldPoint(v), world, 1e-3f);
        // The pixel's ray passes through the point at that depth.
        const Ray ray = cam->ScreenPointToRay(pixel);
        // The depths of 5, 20 and 1 lie beyond the near plane where the ray starts, so this vector
        // has a length to normalise and points forwards.
        const Vector3 along = world - ray.origin;
        ExpectNear(along.normalized(), ray.direction, 1e-4f);
    }
}

TEST_F(CameraTest, MainIsTheOldestEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), cam);
    GameObject* other = GameObject::Create("Second");
    other->tag("MainCamera");
    auto* second = other->AddComponent<Camera>();
    // Counts towards allCameras but can't become main, even later when it is the only one left
    // enabled.
    GameObject::Create("Untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 3u);
    cam->enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object rules its camera out just as disabling the component does.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->enabled(true);
    EXPECT_EQ(Camera::main(), cam);
}

TEST(ScreenValues, DefaultsAndHostSettings) {
    Engine engine;
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetResolution(1080, 2400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));  // follows the size until set
    Screen::safeArea(Rect(0, 0, 1080, 2280));
    Screen::dpi(420);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2280));
    EXPECT_FLOAT_EQ(Screen::dpi(), 420.0f);
    // A zero width is refused with an exception rather than accepted as an empty screen.
    EXPECT_THROW(Screen::SetResolution(0, 100), std::invalid_argument);
    // Built while the first engine is still alive; the static Screen calls answer for the new one
    // from here on, so the height of 2400 is gone.
    Engine fresh;  // each engine starts from the default screen
    EXPECT_EQ(Screen::height(), 1920);
}

}  // namespace
