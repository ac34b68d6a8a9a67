// Ray casts against 3D boxes (nearest hit, layer mask, length, triggers, turned and scaled boxes,
// rays from inside) and 2D box overlaps (edges, turned colliders, masks), plus the layer names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace {

// Places boxes in a fresh scene and asks the static physics queries what a ray or a query box
// meets. The fixture's helpers build an object with one collider and hand the collider back, so a
// test can turn, scale, disable or destroy it before the query. Queries come straight after the
// set-up, without a frame in between, and so must see the current transforms. Table tests derive
// from the fixture and take their cases as parameters, with the text "none" standing for no hit.
// The layer name tests at the end need no scene, but share one static table of names.
class PhysicsTest : public ::testing::Test {
  protected:
    Engine engine;

    // The size goes to the collider and the transform keeps its scale, so tests can vary the two
    // apart. With the default size of one, the faces lie 0.5 from the given position.
    BoxCollider* Box(const std::string& name, Vector3 position, int layer = 0,
                     Vector3 size = Vector3::one()) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(position);
        go->layer(layer);
        auto* c = go->AddComponent<BoxCollider>();
        c->size(size);
        return c;
    }
    BoxCollider2D* Box2D(const std::string& name, Vector2 position, Vector2 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->position(Vector3(position.x, position.y, 0));
        go->layer(layer);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size(size);
        return c;
    }
    // Answers with a std::string so that comparing it with a literal compares the text and not the
    // pointers. The default mask leaves out the Ignore Raycast layer, so tests on other masks must
    // pass their own.
    static std::string HitName(const Ray& ray, float maxDistance = Physics::Infinity,
                               int mask = Physics::DefaultRaycastLayers) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, maxDistance, mask)) return "none";
        return hit.collider->gameObject()->name();
    }
};

// Starts at z = -10, so a unit box centred at z = 0 is met at its face z = -0.5, after 9.5. Each
// further 5 along z adds 5 to the distance.
const Ray kAlongZ(Vector3(0, 0, -10), Vector3(0, 0, 1));

TEST_F(PhysicsTest, NearestHitWithPointNormalDistanceAndTransform) {
    // The boxes are made in the order far, near, middle, so neither the first nor the last one
    // made is the right answer by chance.
    Box("far", Vector3(0, 0, 10));
    BoxCollider* nearBox = Box("near", Vector3(0, 0, 0));
    Box("middle", Vector3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, 100.0f));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.transform(), nearBox->transform());
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    EXPECT_EQ(hit.point, Vector3(0, 0, -0.5f));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    // The full list comes sorted by distance, nearest first, whatever the order of creation.
    const auto all = Physics::RaycastAll(kAlongZ, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject()->name(), "near");
    EXPECT_EQ(all[1].collider->gameObject()->name(), "middle");
    EXPECT_EQ(all[2].collider->gameObject()->name(), "far");
}

struct FilterCase {
    const char* what;
    float maxDistance;
    int mask;
    bool nearIsTrigger;
    const char* expected;
    // googletest finds this function by argument lookup and prints the case's label; otherwise a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.what; }
};

class RaycastFilter : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

// "near" (layer 8) at distance 9.5, "far" (layer 9) at 14.5.
TEST_P(RaycastFilter, MaskLengthAndTriggersDecideTheHit) {
    const FilterCase c = GetParam();
    Box("near", Vector3(0, 0, 0), 8)->isTrigger(c.nearIsTrigger);
    Box("far", Vector3(0, 0, 5), 9);
    EXPECT_EQ(HitName(kAlongZ, c.maxDistance, c.mask), c.expected);
}

// The length limit is inclusive: 9.5 just reaches the near face, while 9.4 stops short of it. A
// trigger does not block the ray, so the far box is hit behind it, unless the limit of 12 ends
// before that box at 14.5.
INSTANTIATE_TEST_SUITE_P(
    Table, RaycastFilter,
    ::testing::Values(FilterCase{"all layers", 100, Physics::AllLayers, false, "near"},
                      FilterCase{"near's layer only", 100, 1 << 8, false, "near"},
                      FilterCase{"far's layer only", 100, 1 << 9, false, "far"},
                      FilterCase{"other layer", 100, 1 << 10, false, "none"},
                      FilterCase{"empty mask", 100, 0, false, "none"},
                      FilterCase{"too short", 9.4f, Physics::AllLayers, false, "none"},
                      FilterCase{"exactly long enough", 9.5f, Physics::AllLayers, false, "near"},
                      FilterCase{"short for far", 14.0f, 1 << 9, false, "none"},
                      FilterCase{"trigger passed through", 100, Physics::AllLayers, true, "far"},
                      FilterCase{"trigger and short", 12, Physics::AllLayers, true, "none"}));

TEST_F(PhysicsTest, DefaultMaskSkipsTheIgnoreRaycastLayer) {
    // Layer 2 is the built-in Ignore Raycast layer. This box is the nearer one, at 9.5, so only
    // the mask can make the ray go on to the one at 14.5.
    Box("ignored", Vector3(0, 0, 0), 2);
    Box("seen", Vector3(0, 0, 5), 0);
    EXPECT_EQ(HitName(kAlongZ), "seen");
}

struct TurnedCase {
    const char* what;
    Vector3 euler;
    Vector3 scale;
    Ray ray;
    float distance;  // < 0: no hit
    // Compared only when a hit is expected; cases without one leave it at its default.
    Vector3 normal;
    friend void PrintTo(const TurnedCase& c, std::ostream* os) { *os << c.what; }
};

class TurnedBox : public PhysicsTest, public ::testing::WithParamInterface<TurnedCase> {};

TEST_P(TurnedBox, HitsTheTrueOutline) {
    const TurnedCase c = GetParam();
    BoxCollider* box = Box("box", Vector3::zero());
    box->transform()->localEulerAngles(c.euler);
    box->transform()->localScale(c.scale);
    RaycastHit hit;
    const bool got = Physics::Raycast(c.ray, hit);
    // A negative distance in the table means a miss, so this compares hit with hit and miss with
    // miss. It must stop the test on a mismatch, because the checks below read the hit.
    ASSERT_EQ(got, c.distance >= 0) << c.what;
    if (!got) return;
    // Tolerances instead of exact equality, since the turned boxes go through rotation arithmetic
    // in floats.
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-5);
}

// Half the diagonal of a unit square, about 0.7071. It is the reach of the diamond's corners and
// also each component of a unit normal at 45 degrees.
const float kDiag = std::sqrt(0.5f);

// For the ray at y = 0.2 the diamond's face lies at x = -(0.7071 - 0.2) = -0.5071, so the distance
// from x = -10 is 9.4929. The ray at x = 0.65 is outside the unturned square, which ends at 0.5,
// but inside the diamond. The point (0.45, 0.45) is the reverse, as 0.9 exceeds 0.7071. The last
// box has no height, and even a ray running in its plane misses it.
INSTANTIATE_TEST_SUITE_P(
    Table, TurnedBox,
    ::testing::Values(
        // A unit box turned 45 degrees about z is a diamond |x| + |y| <= 0.707 seen along z.
        TurnedCase{"diamond corner beyond the square", Vector3(0, 0, 45), Vector3::one(),
                   Ray(Vector3(0.65f, 0, -10), Vector3(0, 0, 1)), 9.5f, Vector3(0, 0, -1)},
        TurnedCase{"square corner outside the diamond", Vector3(0, 0, 45), Vector3::one(),
                   Ray(Vector3(0.45f, 0.45f, -10), Vector3(0, 0, 1)), -1, Vector3()},
        TurnedCase{"diamond face from the side", Vector3(0, 0, 45), Vector3::one(),
                   Ray(Vector3(-10, 0.2f, 0), Vector3(1, 0, 0)), 10 - (kDiag - 0.2f),
                   Vector3(-kDiag, kDiag, 0)},
        // Scaled 4 along its x, then turned 90 degrees about y: it spans z from -2 to 2.
        TurnedCase{"long side after the turn", Vector3(0, 90, 0), Vector3(4, 1, 1),
                   Ray(Vector3(-10, 0, 1.5f), Vector3(1, 0, 0)), 9.5f, Vector3(-1, 0, 0)},
        TurnedCase{"end of the long side", Vector3(0, 90, 0), Vector3(4, 1, 1),
                   Ray(Vector3(0, 0, -10), Vector3(0, 0, 1)), 8.0f, Vector3(0, 0, -1)},
        TurnedCase{"beyond the long side", Vector3(0, 90, 0), Vector3(4, 1, 1),
                   Ray(Vector3(-10, 0, 2.1f), Vector3(1, 0, 0)), -1, Vector3()},
        TurnedCase{"flattened to nothing", Vector3(0, 0, 0), Vector3(1, 0, 1),
                   Ray(Vector3(0, 0, -10), Vector3(0, 0, 1)), -1, Vector3()}));

TEST_F(PhysicsTest, CentreSizeAndParentScaleShapeTheBox) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->position(Vector3(3, 0, 0));
    parent->transform()->localScale(Vector3(2, 2, 2));
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* c = child->AddComponent<BoxCollider>();
    // The parent's scale of 2 applies to both centre and size. The centre (0, 1, 0) becomes (0, 2,
    // 0) and moves with the parent to (3, 2, 0); the size (1, 0.5, 1) becomes (2, 1, 2).
    c->center(Vector3(0, 1, 0));
    c->size(Vector3(1, 0.5f, 1));
    // World box: x 2..4, y 1.5..2.5, z -1..1.
    RaycastHit hit;
    // At y = 2.4 the ray passes just under the top at 2.5 and meets the front face z = -1 after 9.
    // The two misses below pass 0.1 outside the bottom and the right side.
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(3, 2.4f, -10), Vector3(0, 0, 1)), hit));
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(3, 1.4f, -10), Vector3(0, 0, 1)), hit));
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(4.1f, 2, -10), Vector3(0, 0, 1)), hit));
    // The same hit was filled by the first cast, so a miss must clear the collider and not leave
    // the old one standing.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, RayFromInsideABoxSkipsItAndBoxesBehindAreMissed) {
    // Spans z from -11 to -9, so the ray's origin at -10 is at its centre. The far side it leaves
    // through does not count as a hit.
    Box("around", Vector3(0, 0, -10), 0, Vector3(2, 2, 2));
    Box("ahead", Vector3(0, 0, 0));
    Box("behind", Vector3(0, 0, -20));
    EXPECT_EQ(HitName(kAlongZ), "ahead");
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    BoxCollider* nearBox = Box("near", Vector3(0, 0, 0));
    BoxCollider* midBox = Box("middle", Vector3(0, 0, 5));
    Box("far", Vector3(0, 0, 10));
    // Disabling a collider and deactivating its object both take effect at once, with no frame in
    // between, and enabling the collider again does too.
    nearBox->enabled(false);
    midBox->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(kAlongZ), "far");
    nearBox->enabled(true);
    EXPECT_EQ(HitName(kAlongZ), "near");
    GameObject::Destroy(nearBox->gameObject());
    // The destroyed box is checked for only after a frame has run; the test says nothing about
    // queries between Destroy and that step.
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(HitName(kAlongZ), "far");
}

// Both boxes are met at 9.5, so the distance cannot decide. The tie goes by age, which keeps the
// answer the same from run to run.
TEST_F(PhysicsTest, EqualDistancesGoToTheOlderCollider) {
    Box("first", Vector3(0, 0, 0));
    Box("second", Vector3(0, 0, 0));
    EXPECT_EQ(HitName(kAlongZ), "first");
}

// ---- 2D overlap ----

struct OverlapCase {
    const char* what;
    Vector2 point;
    Vector2 size;
    // Turns the query box, in degrees; the colliders get their turn from their own transforms.
    float angle;
    const char* expected;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.what; }
};

class Overlap2D : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

// A wall of 1 x 1 at (2, 0) and a wall turned 45 degrees at (-3, 0).
TEST_P(Overlap2D, AreaOverlapOnly) {
    const OverlapCase c = GetParam();
    Box2D("wall", Vector2(2, 0), Vector2(1, 1));
    // Its corners reach 0.7071 from the centre along x and y, against 0.5 for the upright wall.
    Box2D("diamond", Vector2(-3, 0), Vector2(1, 1))
        ->transform()
        ->localEulerAngles(Vector3(0, 0, 45));
    BoxCollider2D* found = Physics2D::OverlapBox(c.point, c.size, c.angle);
    // The std::string gives both branches one type and makes the comparison with the expected
    // literal go by text.
    EXPECT_EQ(found ? found->gameObject()->name() : std::string("none"), c.expected) << c.what;
}

// Only a shared area counts. The wall spans x 1.5..2.5, so a query starting at x = 2.5 touches and
// finds nothing, while the one at (2.9, 0.9) shares a 0.1 by 0.1 corner. The query at (-2.05,
// 0.95) overlaps the diamond's upright bounds, but its nearest corner is off the centre by 0.45 +
// 0.45 = 0.9, beyond 0.7071, so a test of bounds alone would fail here. The turned query reaches
// 0.9 + 0.7071 = 1.6071, past the wall's side at 1.5; unturned it ends at 1.4.
INSTANTIATE_TEST_SUITE_P(
    Table, Overlap2D,
    ::testing::Values(
        OverlapCase{"inside", Vector2(2, 0), Vector2(0.5f, 0.5f), 0, "wall"},
        OverlapCase{"covering", Vector2(2, 0), Vector2(5, 5), 0, "wall"},
        OverlapCase{"part", Vector2(2.9f, 0.9f), Vector2(1, 1), 0, "wall"},
        OverlapCase{"sharing an edge", Vector2(3, 0), Vector2(1, 1), 0, "none"},
        OverlapCase{"sharing a corner", Vector2(3, 1), Vector2(1, 1), 0, "none"},
        OverlapCase{"apart", Vector2(0, 0), Vector2(1, 1), 0, "none"},
        // The diamond's tip is at x = -3 + 0.7071 = -2.2929: boxes starting just right and
        // just left of it.
        OverlapCase{"beside the diamond's tip", Vector2(-1.79f, 0), Vector2(1, 1), 0, "none"},
        OverlapCase{"over the diamond's tip", Vector2(-1.85f, 0), Vector2(1, 1), 0, "diamond"},
        OverlapCase{"square corner off the diamond", Vector2(-2.05f, 0.95f), Vector2(1, 1), 0,
                    "none"},
        // Turning the query box 45 degrees brings its corner to the wall.
        OverlapCase{"unturned query short of the wall", Vector2(0.9f, 0), Vector2(1, 1), 0, "none"},
        OverlapCase{"turned query reaching the wall", Vector2(0.9f, 0), Vector2(1, 1), 45,
                    "wall"}));

TEST_F(PhysicsTest, OverlapRespectsTheMaskAndListsEveryColliderOldestFirst) {
    Box2D("a", Vector2(0, 0), Vector2(1, 1), 8);
    Box2D("b", Vector2(0.5f, 0), Vector2(1, 1), 9);
    Box2D("c", Vector2(10, 0), Vector2(1, 1), 8);
    const int walls = 1 << 8;
    // Checked for null first, because the next check follows the pointer to the name.
    ASSERT_NE(Physics2D::OverlapBox(Vector2(0.25f, 0), Vector2(1, 1), 0, walls), nullptr);
    EXPECT_EQ(
        Physics2D::OverlapBox(Vector2(0.25f, 0), Vector2(1, 1), 0, walls)->gameObject()->name(),
        "a");
    EXPECT_EQ(Physics2D::OverlapBox(Vector2(0.25f, 0), Vector2(1, 1), 0, 1 << 10), nullptr);
    // The query spans x -0.25..0.75 and meets both a (-0.5..0.5) and b (0..1), but not c at 10.
    // With no mask given, layers 8 and 9 are both searched.
    const auto all = Physics2D::OverlapBoxAll(Vector2(0.25f, 0), Vector2(1, 1));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject()->name(), "a");
    EXPECT_EQ(all[1]->gameObject()->name(), "b");
}

TEST_F(PhysicsTest, GridCellsBesideAWallStayFree) {
    // A wall exactly covering cells 2 and 3 of a row of unit cells centred at 0.5, 1.5, ...
    Box2D("wall", Vector2(3, 0.5f), Vector2(2, 1));
    std::string row;
    for (int x = 0; x < 6; ++x) {
        // The query is exactly one cell. The cells at x = 1 and x = 4 share an edge with the wall,
        // which spans 2..4, and must stay free; counting touches would widen every wall by a cell
        // on each side.
        row += Physics2D::OverlapBox(Vector2(x + 0.5f, 0.5f), Vector2(1, 1)) ? '#' : '.';
    }
    EXPECT_EQ(row, "..##..");
}

TEST_F(PhysicsTest, OffsetAndScaleMoveTheOutline) {
    BoxCollider2D* c = Box2D("wall", Vector2(0, 0), Vector2(1, 1));
    // The offset is in the object's own units, so the x scale of 2 moves the centre to x = 2 and
    // widens the box to 2.
    c->offset(Vector2(1, 0));
    c->transform()->localScale(Vector3(2, 1, 1));
    // World outline: x 1..3 (offset and size doubled), y -0.5..0.5.
    EXPECT_NE(Physics2D::OverlapBox(Vector2(2.9f, 0), Vector2(0.1f, 0.1f)), nullptr);
    // This query spans x 0.05..0.95 and ends just short of the outline. It would hit if the offset
    // were ignored, or if it were not scaled.
    EXPECT_EQ(Physics2D::OverlapBox(Vector2(0.5f, 0), Vector2(0.9f, 0.9f)), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox(Vector2(3.1f, 0), Vector2(0.1f, 0.1f)), nullptr);
}

// ---- layer names ----

TEST(LayerMaskNames, BuiltInRegisteredAndUnknown) {
    // The names are static and outlive a test, so the table is reset before the checks and again
    // after them.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Collection"), -1);
    LayerMask::SetLayerName(8, "Collection");
    LayerMask::SetLayerName(9, "Wall");
    EXPECT_EQ(LayerMask::NameToLayer("Collection"), 8);
    EXPECT_EQ(LayerMask::LayerToName(9), "Wall");
    EXPECT_EQ(LayerMask::GetMask("Collection", "Wall"), (1 << 8) | (1 << 9));
    // An unknown name adds no bit. Its layer number of -1 must not be used as a shift, so only bit
    // 0 of Default remains.
    EXPECT_EQ(LayerMask::GetMask("Default", "Nothing"), 1);
    EXPECT_EQ(LayerMask::GetMask({}), 0);
    // Four refusals: layer 5 already has its built-in name, 32 is past the last bit of a 32-bit
    // mask, "Wall" already belongs to layer 9, and an empty name is not accepted.
    EXPECT_THROW(LayerMask::SetLayerName(5, "Menus"), std::invalid_argument);
    EXPECT_THROW(LayerMask::SetLayerName(32, "X"), std::invalid_argument);
    EXPECT_THROW(LayerMask::SetLayerName(10, "Wall"), std::invalid_argument);
    EXPECT_THROW(LayerMask::SetLayerName(10, ""), std::invalid_argument);
    LayerMask mask = LayerMask::GetMask("Collection");
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(9));
    // A reset drops the registered names, so the lookup below answers -1 again.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Collection"), -1);
}

}  // namespace
