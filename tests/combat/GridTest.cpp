// Tests of Grid: sizing with halves to even, where the cells lie, walls from 2D colliders on
// the wall layers, re-sampling, neighbours and the world-point mapping.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "combat/Grid.h"
#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Game::Combat {
namespace {

// Builds grids among box colliders and checks the cells that Init lays out. A test places its
// walls, sets the grid's mask, size and node radius, and then calls Init, which has to come before
// any lookup or re-sampling. Parameterised suites cover the cell counts and the mapping from world
// points to cells; the other tests fix cell positions, wall detection, neighbour order and which
// grid Instance returns.
constexpr int kWallLayer = 8;

class GridTest : public ::testing::Test {
  protected:
    // Only fills in the settings and leaves Init to the test, so that a test can also check what
    // happens without it.
    Grid* MakeGrid(Vector2 size, float radius, Vector3 at = {}) {
        GameObject* go = GameObject::Create("grid");
        go->transform()->position(at);
        Grid* g = go->AddComponent<Grid>();
        // The mask has one bit per layer, so layer 8 is selected by the value 256.
        g->WallMask = 1 << kWallLayer;
        g->vGridWorldSize = size;
        g->fNodeRadius = radius;
        return g;
    }
    GameObject* Wall(Vector2 centre, Vector2 size, int layer = kWallLayer) {
        GameObject* go = GameObject::Create("wall");
        go->layer(layer);
        go->transform()->position({centre.x, centre.y, 0});
        go->AddComponent<BoxCollider2D>()->size(size);
        return go;
    }

    Engine engine;
};

struct SizeCase {
    Vector2 world;
    float radius;
    int x;
    int y;
};

class GridSizeTest : public GridTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(GridSizeTest, CellCountsRoundHalvesToEven) {
    Grid* g = MakeGrid(GetParam().world, GetParam().radius);
    // A cell's side is twice the radius: a 4.4 by 1.2 world with radius 0.5 gives 4.4 and 1.2
    // cells, rounded to 4 and 1.
    g->Init();
    EXPECT_EQ(g->SizeX(), GetParam().x);
    EXPECT_EQ(g->SizeY(), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridSizeTest,
                         ::testing::Values(SizeCase{{5, 5}, 0.5f, 5, 5},
                                           SizeCase{{5, 7}, 1.0f, 2, 4},  // 2.5 -> 2, 3.5 -> 4
                                           SizeCase{{4.4f, 1.2f}, 0.5f, 4, 1},
                                           SizeCase{{64, 64}, 0.5f, 64, 64}));

TEST_F(GridTest, OddGridCornerIsTwoCellsFromTheObject) {
    Grid* g = MakeGrid({5, 5}, 0.5f, {10, -3, 0});
    g->Init();
    const Node& corner = g->At(0, 0);
    // Half of 5 cells is taken as the whole number 2, so the grid spans x from 8 to 13 around an
    // object at 10. The first centre is 8.5 and the last 12.5, half a cell further right than an
    // even spread.
    EXPECT_FLOAT_EQ(corner.vPosition.x, 10 - 2 + 0.5f);
    EXPECT_FLOAT_EQ(corner.vPosition.y, -3 - 2 + 0.5f);
    const Node& last = g->At(4, 4);
    EXPECT_FLOAT_EQ(last.vPosition.x, 12.5f);
    EXPECT_FLOAT_EQ(last.vPosition.y, -0.5f);
    EXPECT_EQ(last.iGridX, 4);
    EXPECT_EQ(last.iGridY, 4);
}

TEST_F(GridTest, WallsAreCellsOverlappedByCollidersOnTheMask) {
    // A 3 x 3 grid at the origin has its cell centres at -0.5, 0.5 and 1.5 on each axis.
    Wall({0.5f, 0.5f}, {0.5f, 0.5f});     // inside cell (1, 1)
    Wall({1.5f, 1.5f}, {0.5f, 0.5f}, 0);  // on a layer outside the mask
    // The box spans x from 0.2 to 1.0, and cell (2, 0) begins at 1.0. Contact along an edge alone
    // must not make a wall.
    Wall({0.6f, -0.5f}, {0.8f, 0.4f});    // in (1, 0), touching the edge of (2, 0)
    Wall({-0.5f, 1.5f}, {0.5f, 0.5f});    // inside cell (0, 2)
    Grid* g = MakeGrid({3, 3}, 0.5f);
    g->Init();
    std::vector<std::pair<int, int>> walls;
    // Scanning row by row fixes the order of the expected list: (1, 0), (1, 1), then (0, 2).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (g->At(x, y).bIsWall) walls.emplace_back(x, y);
    EXPECT_EQ(walls, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {0, 2}}));
}

TEST_F(GridTest, RefreshWallResamplesAndKeepsNodeData) {
    GameObject* wall = Wall({0.5f, 0.5f}, {0.5f, 0.5f});
    Grid* g = MakeGrid({3, 3}, 0.5f);
    g->Init();
    Node* middle = &g->At(1, 1);
    middle->igCost = 7;
    ASSERT_TRUE(middle->bIsWall);
    // No frame is stepped between the move and the refresh, so the new sample must already see the
    // collider's new place.
    wall->transform()->position({1.5f, 1.5f, 0});
    g->RefreshWall();
    // Nodes must stay at the same address, since callers hold pointers to them; only the wall flag
    // is sampled again.
    EXPECT_EQ(&g->At(1, 1), middle);
    EXPECT_FALSE(middle->bIsWall);
    EXPECT_EQ(middle->igCost, 7);
    EXPECT_TRUE(g->At(2, 2).bIsWall);
}

TEST_F(GridTest, NeighboursRightLeftAboveBelowInsideTheGrid) {
    Grid* g = MakeGrid({3, 3}, 0.5f);
    g->Init();
    // The order is part of the contract, because the path search breaks ties by the order in which
    // neighbours arrive. Neighbours beyond the border are left out, not returned as null.
    EXPECT_EQ(g->GetNeighboringNodes(&g->At(1, 1)),
              (std::vector<Node*>{&g->At(2, 1), &g->At(0, 1), &g->At(1, 2), &g->At(1, 0)}));
    EXPECT_EQ(g->GetNeighboringNodes(&g->At(0, 0)),
              (std::vector<Node*>{&g->At(1, 0), &g->At(0, 1)}));
    EXPECT_EQ(g->GetNeighboringNodes(&g->At(2, 2)),
              (std::vector<Node*>{&g->At(1, 2), &g->At(2, 1)}));
}

struct PointCase {
    Vector2 point;
    int x;
    int y;
};

class NodeFromWorldPointTest : public GridTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(NodeFromWorldPointTest, MapsAroundTheOriginWhereverTheGridStands) {
    Grid* g = MakeGrid({5, 5}, 0.5f, {100, 100, 0});
    g->Init();
    // The expected cells fit this mapping: add half the world size, divide by the size, clamp to
    // 0..1, multiply by the cell count less one and round. For x = -1.875 that is 0.625 / 5 * 4 =
    // 0.5, hence 0. The grid's position of (100, 100) plays no part.
    const Node* n = g->NodeFromWorldPoint(GetParam().point);
    EXPECT_EQ(n->iGridX, GetParam().x);
    EXPECT_EQ(n->iGridY, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeFromWorldPointTest,
    ::testing::Values(PointCase{{0, 0}, 2, 2}, PointCase{{-2.5f, 2.5f}, 0, 4},
                      PointCase{{-1000, 1000}, 0, 4}, PointCase{{1e6f, -7}, 4, 0},
                      PointCase{{-1.875f, -0.625f}, 0, 2},  // 0.5 -> 0 and 1.5 -> 2
                      PointCase{{100, 100}, 4, 4}));        // the grid's own centre: a border

TEST_F(GridTest, InstanceIsTheNewestGrid) {
    Grid* first = MakeGrid({1, 1}, 0.5f);
    EXPECT_EQ(Grid::Instance(), first);
    Grid* second = MakeGrid({1, 1}, 0.5f);
    EXPECT_EQ(Grid::Instance(), second);
    Destroy(second->gameObject());
    engine.Step(1.0 / 60.0);
    // Destroying the newest grid leaves no instance at all; the first grid still exists but does
    // not take over.
    EXPECT_EQ(Grid::Instance(), nullptr);
}

TEST_F(GridTest, UseBeforeInitIsACallersError) {
    Grid* g = MakeGrid({3, 3}, 0.5f);
    EXPECT_THROW(g->NodeFromWorldPoint({0, 0}), std::logic_error);
    EXPECT_THROW(g->RefreshWall(), std::logic_error);
    // A width of 0.4 with cells of side 1 rounds to zero columns, which Init rejects.
    Grid* empty = MakeGrid({0.4f, 3}, 0.5f);
    EXPECT_THROW(empty->Init(), std::invalid_argument);
}

}  // namespace
}  // namespace Game::Combat
