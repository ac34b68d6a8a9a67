// World / local transform math under rotated and scaled parents, hierarchy edits and the
// RectTransform's anchor arithmetic.
#include <gtest/gtest.h>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"

namespace {
// Checks vector and rotation math, the transform hierarchy and anchor layout against values worked
// out by hand. This helper compares each component within a tolerance, because results that went
// through a rotation are rarely exact in floats. The math tests need no set-up, while the tests
// that create objects declare an Engine first and build a small hierarchy under it. They set local
// values on a parent and read world values from a child, then go the other way.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerFollowsUnityConventions) {
    struct Case {
        Vector3 euler, in, out;
    };
    // The last two rows fix the order of the axes. For (90, 90, 0), x takes up to forward and y
    // then takes forward to right; with y first, up would end at forward. For (0, 90, 90), y first
    // would take right to back, and z would leave it there.
    const Case cases[] = {
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{90, 90, 0}, Vector3::up(), Vector3::right()},  // x first, then y
        {{0, 90, 90}, Vector3::right(), Vector3::up()},  // z first, then y: up stays up
    };
    for (const auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Math, EulerRoundTripsIntoZeroTo360) {
    const Vector3 angles[] = {{10, 20, 30}, {0, 0, -30}, {45, 200, 10}, {350, 5, 181}};
    for (Vector3 e : angles) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.z, 360.0f);
        // Rotations are compared, not angles, since -30 comes back as 330. With half angles of -15
        // and 165 degrees the two quaternions have opposite signs, yet they are the same rotation
        // and have to compare equal.
        EXPECT_TRUE(Quaternion::Euler(back) == q) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_NEAR(Quaternion::Euler(0, 0, -30).eulerAngles().z, 330.0f, 1e-3f);
}

TEST(Math, QuaternionInverseUndoes) {
    Quaternion q = Quaternion::Euler(30, 60, 10);
    ExpectNear(q.Inverse() * (q * Vector3{1, 2, 3}), {1, 2, 3});
    EXPECT_TRUE(q * q.Inverse() == Quaternion::identity());
}

TEST(Math, VectorsAndRects) {
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
    ExpectNear(Vector3(0, 3, 4).normalized(), {0, 0.6f, 0.8f});
    // The factor is clamped to 1: a factor of 2 stops at 10 and does not run on to 20.
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), {10, 0, 0});
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
    Rect r{0, 0, 10, 5};
    // The lower edges belong to the rectangle and the upper ones do not: x = 0 is inside, x = 10
    // is outside. Rectangles side by side therefore never share a point.
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.9f, 4.9f}));
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_FALSE(r.Contains({-0.1f, 2}));
}

TEST(Transform, WorldFollowsParentRotationAndScale) {
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    parent->transform()->localPosition({10, 0, 0});
    parent->transform()->localEulerAngles({0, 0, 90});
    parent->transform()->localScale({2, 2, 2});
    GameObject* child = GameObject::Create("c", parent->transform());
    child->transform()->localPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), the quarter turn makes
    // it (0, 2, 0), and the parent's position gives (10, 2, 0).
    ExpectNear(child->transform()->position(), {10, 2, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90.0f, 1e-3f);

    // Setting a world position runs the same steps backwards: (10, 0, 4) less the parent's (10, 0,
    // 0) is (0, 0, 4), the turn about z leaves it alone, and halving gives (0, 0, 2).
    child->transform()->position({10, 0, 4});
    ExpectNear(child->transform()->localPosition(), {0, 0, 2});
    ExpectNear(
        parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({3, -1, 2})),
        {3, -1, 2});
    // A direction is turned but not scaled: the result has length 1 although the parent's scale is
    // 2.
    ExpectNear(parent->transform()->TransformDirection(Vector3::right()), Vector3::up());
}

TEST(Transform, SetParentKeepsWorldOrLocal) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    a->transform()->position({5, 5, 0});
    a->transform()->localEulerAngles({0, 0, 45});
    GameObject* b = GameObject::Create("b");
    b->transform()->position({6, 5, 0});
    // Without a second argument the world pose is kept, so the local one is recomputed: world
    // angle 0 under a parent at 45 is -45, read back as 315.
    b->transform()->SetParent(a->transform());
    ExpectNear(b->transform()->position(), {6, 5, 0});
    EXPECT_NEAR(b->transform()->localEulerAngles().z, 315.0f, 1e-3f);

    GameObject* c = GameObject::Create("c");
    c->transform()->localPosition({1, 0, 0});
    // With false the local numbers stay as they are and the world position follows the new parent.
    c->transform()->SetParent(a->transform(), false);
    ExpectNear(c->transform()->localPosition(), {1, 0, 0});
    // "b" is already below "a", so this would close a loop in the hierarchy.
    EXPECT_THROW(a->transform()->SetParent(b->transform()), std::logic_error);
}

TEST(Transform, ChildrenOrderAndFind) {
    Engine engine;
    GameObject* p = GameObject::Create("p");
    for (const char* n : {"x", "y", "z"}) GameObject::Create(n, p->transform());
    Transform* t = p->transform();
    EXPECT_EQ(t->childCount(), 3);
    // The order becomes z, x, y. The index 99 below is cut to the last place, which gives x, y, z
    // again and leaves y at 1.
    t->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(t->GetChild(0)->gameObject()->name(), "z");
    t->GetChild(0)->SetSiblingIndex(99);
    EXPECT_EQ(t->GetChild(2)->gameObject()->name(), "z");
    EXPECT_EQ(t->Find("y")->GetSiblingIndex(), 1);
    GameObject::Create("deep", t->Find("y"));
    EXPECT_NE(t->Find("y/deep"), nullptr);
    EXPECT_EQ(t->Find("nope"), nullptr);
    // The static Find takes a path starting at a root object, while the transform's Find starts at
    // its own children.
    EXPECT_EQ(GameObject::Find("p/y/deep"), t->Find("y/deep")->gameObject());
    EXPECT_THROW(t->GetChild(3), std::out_of_range);
}

TEST(Transform, ReparentingUnderInactiveParentDeactivates) {
    Engine engine;
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* x = GameObject::Create("x");
    x->transform()->SetParent(off->transform());
    EXPECT_FALSE(x->activeInHierarchy());
    // "x" was never switched off itself; it was inactive through its parent, so leaving that
    // parent makes it active again.
    x->transform()->SetParent(nullptr);
    EXPECT_TRUE(x->activeInHierarchy());
}

TEST(RectTransform, RectComesFromParentAndAnchors) {
    Engine engine;
    GameObject* canvas = GameObject::CreateUI("canvas");
    RectTransform* root = canvas->rectTransform();
    root->sizeDelta({800, 600});
    // The expected rect is measured from the element's own pivot; local is where that pivot lies
    // in the parent, whose origin is its centre.
    struct Case {
        Vector2 amin, amax, pivot, pos, size;
        Rect rect;
        Vector2 local;
    };
    // Size is the anchor span times the parent's size plus sizeDelta, and the rect starts at minus
    // pivot times size. In the second row, 800 - 20 = 780 and the rect starts at -390. In the last
    // row the anchor point is the middle of the top edge, (0, 300), and the offset of -10 gives
    // (0, 290).
    const Case cases[] = {
        // centred fixed size
        {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        // stretched with a margin of 10 on each side
        {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {-390, -290, 780, 580}, {0, 0}},
        // bottom-left corner, pivot bottom-left, moved in
        {{0, 0}, {0, 0}, {0, 0}, {5, 7}, {40, 30}, {0, 0, 40, 30}, {-395, -293}},
        // top edge stretched horizontally, pivot at top
        {{0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 60}, {-400, -60, 800, 60}, {0, 290}},
    };
    for (const auto& c : cases) {
        GameObject* go = GameObject::CreateUI("e", canvas->transform());
        RectTransform* rt = go->rectTransform();
        rt->anchorMin(c.amin);
        rt->anchorMax(c.amax);
        rt->pivot(c.pivot);
        rt->anchoredPosition(c.pos);
        rt->sizeDelta(c.size);
        EXPECT_EQ(rt->rect(), c.rect);
        ExpectNear(rt->localPosition(), Vector3(c.local));
    }
}

TEST(RectTransform, WorldCornersAndLocalPositionRoundTrip) {
    Engine engine;
    GameObject* canvas = GameObject::CreateUI("canvas");
    canvas->rectTransform()->sizeDelta({200, 100});
    canvas->transform()->localPosition({100, 50, 0});
    GameObject* e = GameObject::CreateUI("e", canvas->transform());
    RectTransform* rt = e->rectTransform();
    rt->sizeDelta({20, 10});
    rt->anchoredPosition({30, 0});
    auto corners = rt->GetWorldCorners();
    // The element's centre is at (100 + 30, 50) in the world, and half its size is (10, 5). Corner
    // 0 is the lower left and corner 2 the upper right.
    ExpectNear(corners[0], {120, 45, 0});
    ExpectNear(corners[2], {140, 55, 0});
    // Writing the local position must also update the anchored one. The two are equal here because
    // the anchors meet at the parent's centre.
    rt->localPosition({-10, 5, 0});
    EXPECT_TRUE(rt->anchoredPosition() == Vector2(-10, 5));
    canvas->rectTransform()->sizeDelta({400, 100});  // anchors at the centre: no move
    ExpectNear(rt->localPosition(), {-10, 5, 0});
    rt->pivot({0, 0});  // the pivot point stays, the rectangle moves
    ExpectNear(rt->localPosition(), {-10, 5, 0});
    EXPECT_EQ(rt->rect(), Rect(0, 0, 20, 10));
}
}  // namespace
