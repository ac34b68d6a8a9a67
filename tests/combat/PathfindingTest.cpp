// Tests of Pathfinding: the A* path with its tie-break order, the empty and missing answers,
// and agreement with a plain transcription of the search on random walled grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "combat/Grid.h"
#include "combat/Pathfinding.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Game::Combat {
namespace {

// Builds walled grids and checks the paths the finder returns across them. Small hand-made grids
// fix the tie-break order, the difference between an empty path and no path, and repeated searches
// over used nodes. For random grids a plain search then runs on the same nodes, and both the cells
// and the costs left behind must agree. Query points come from a helper that inverts the grid's
// point mapping, because a cell's centre need not map back to that cell.
constexpr int kWallLayer = 8;

using Cells = std::vector<std::pair<int, int>>;

// Coordinates make a failed comparison readable, where node pointers would print as bare
// addresses.
Cells CellsOf(const std::vector<Node*>& path) {
    Cells cells;
    for (const Node* n : path) cells.emplace_back(n->iGridX, n->iGridY);
    return cells;
}

// The search as written out step by step: a linear open list scanned for the best node and
// searched for membership, a hash set of closed nodes.
std::optional<std::vector<Node*>> ReferenceFindPath(Grid& grid, Vector2 from, Vector2 to) {
    Node* start = grid.NodeFromWorldPoint(from);
    Node* target = grid.NodeFromWorldPoint(to);
    auto manhattan = [](const Node* a, const Node* b) {
        return std::abs(a->iGridX - b->iGridX) + std::abs(a->iGridY - b->iGridY);
    };
    std::vector<Node*> open{start};
    std::unordered_set<Node*> closed;
    while (!open.empty()) {
        Node* current = open[0];
        for (std::size_t i = 1; i < open.size(); ++i) {
            // Lowest F wins, then lowest h. Both comparisons are strict, so on a full tie the node
            // opened earliest stays chosen, and the neighbour order decides the path.
            if (open[i]->FCost() < current->FCost() ||
                (open[i]->FCost() == current->FCost() && open[i]->ihCost < current->ihCost)) {
                current = open[i];
            }
        }
        // Erasing keeps the remaining nodes in the order they were opened, which the tie-break
        // above depends on; swapping in the last element would change paths.
        open.erase(std::find(open.begin(), open.end(), current));
        closed.insert(current);
        // The target is tested when it is taken from the list, not when first seen, so a cheaper
        // way to it can still replace its parent.
        if (current == target) {
            std::vector<Node*> path;
            // The walk stops before adding the start, so a path excludes its first cell and is
            // empty when start and target coincide. The start's own ParentNode may be left from an
            // earlier search and is never followed.
            for (Node* n = target; n != start; n = n->ParentNode) path.push_back(n);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (Node* n : grid.GetNeighboringNodes(current)) {
            // Only neighbours are tested for walls. A start inside a wall is therefore still
            // expanded, while a walled target is never opened.
            if (n->bIsWall || closed.contains(n)) continue;
            // The start's cost is not reset, so a leftover value shifts every F in this search by
            // the same amount and leaves their order unchanged.
            const int g = current->igCost + manhattan(current, n);
            const bool inOpen = std::find(open.begin(), open.end(), n) != open.end();
            // A node not yet open may carry a low cost from an earlier search. The second
            // condition overwrites it on first contact; without it such a node would be skipped.
            if (g < n->igCost || !inOpen) {
                n->igCost = g;
                n->ihCost = manhattan(n, target);
                n->ParentNode = current;
                if (!inOpen) open.push_back(n);
            }
        }
    }
    // The list ran empty, so every reachable cell was closed without meeting the target.
    return std::nullopt;
}

class PathfindingTest : public ::testing::Test {
  protected:
    // A grid of `size` cells of side 1 centred on the origin (even sizes, so cell (x, y) is
    // centred on (x - size / 2 + 0.5, ...)), or odd ones shifted half a cell up and right.
    void Build(int size, const Cells& walls = {}) {
        // Walls are placed before the grid because Init, at the end, samples the colliders.
        for (auto [x, y] : walls) {
            GameObject* w = GameObject::Create("wall");
            w->layer(kWallLayer);
            w->transform()->position({Centre(size, x), Centre(size, y), 0});
            // Half the side of a cell, so a wall marks its own cell without touching the
            // neighbours.
            w->AddComponent<BoxCollider2D>()->size({0.5f, 0.5f});
            made.push_back(w);
        }
        GameObject* go = GameObject::Create("grid");
        made.push_back(go);
        grid = go->AddComponent<Grid>();
        finder = go->AddComponent<Pathfinding>();
        grid->WallMask = 1 << kWallLayer;
        grid->vGridWorldSize = {static_cast<float>(size), static_cast<float>(size)};
        grid->fNodeRadius = 0.5f;
        grid->Init();
    }
    // Removes the walls and the grid and runs a frame, so the next Build does not sample walls of
    // the previous round.
    void Clear() {
        for (GameObject* go : made) Destroy(go);
        made.clear();
        engine.Step(1.0 / 60.0);
    }
    // The division is between integers: for size 3, cell 0 lies at 0 - 1 + 0.5 = -0.5.
    static float Centre(int size, int i) { return static_cast<float>(i - size / 2) + 0.5f; }
    // A world point that NodeFromWorldPoint maps to cell i of a grid of `size` cells.
    static float PointFor(int size, int i) {
        // For size 3 and cell 2 this gives (2 / 2 - 0.5) * 3 = 1.5, the grid's upper border in the
        // mapping. The size must be at least 2, or the divisor is zero.
        return (static_cast<float>(i) / static_cast<float>(size - 1) - 0.5f) *
               static_cast<float>(size);
    }
    Vector2 Cell(int size, int x, int y) const { return {PointFor(size, x), PointFor(size, y)}; }

    Engine engine;
    Grid* grid = nullptr;
    Pathfinding* finder = nullptr;
    std::vector<GameObject*> made;
};

TEST_F(PathfindingTest, ThreeByThreeGoesRightFirst) {
    Build(3);
    auto path = finder->FindPath(Cell(3, 0, 0), Cell(3, 2, 2));
    ASSERT_TRUE(path.has_value());
    // From the corner, right and up tie on both costs; right is opened first and wins. The same
    // tie recurs at (1, 0) with the same result.
    EXPECT_EQ(CellsOf(*path), (Cells{{1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    // The path holds pointers to the grid's own nodes, not copies.
    EXPECT_EQ(path->back(), &grid->At(2, 2));
}

TEST_F(PathfindingTest, SameCellGivesAnEmptyPath) {
    Build(3);
    // The offset of 0.1 still rounds to the middle cell. The result holds a value, so "already
    // there" stays distinct from "no way there".
    auto path = finder->FindPath(Cell(3, 1, 1), Cell(3, 1, 1) + Vector2{0.1f, -0.1f});
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->empty());
}

TEST_F(PathfindingTest, WalledTargetGivesNothing) {
    Build(3, {{2, 2}});
    EXPECT_FALSE(finder->FindPath(Cell(3, 0, 0), Cell(3, 2, 2)).has_value());
}

TEST_F(PathfindingTest, WalledOffTargetGivesNothing) {
    // The corner target can be entered only from its left and from below, and both cells are
    // walls; diagonal steps do not exist.
    Build(4, {{2, 3}, {3, 2}});
    EXPECT_FALSE(finder->FindPath(Cell(4, 0, 0), Cell(4, 3, 3)).has_value());
}

TEST_F(PathfindingTest, StartInsideAWallIsStillUsed) {
    Build(3, {{0, 0}});
    auto path = finder->FindPath(Cell(3, 0, 0), Cell(3, 0, 2));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(CellsOf(*path), (Cells{{0, 1}, {0, 2}}));
}

TEST_F(PathfindingTest, GoesAroundWallsAndRepeatsDespiteStaleCosts) {
    // Column 1 is open only at its top cell, so a target two cells away takes eight steps.
    Build(4, {{1, 0}, {1, 1}, {1, 2}});
    auto first = finder->FindPath(Cell(4, 0, 0), Cell(4, 2, 0));
    ASSERT_TRUE(first.has_value());
    const Cells expected{{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {2, 2}, {2, 1}, {2, 0}};
    EXPECT_EQ(CellsOf(*first), expected);
    finder->FindPath(Cell(4, 3, 3), Cell(4, 0, 3));  // leaves other costs on the nodes
    auto again = finder->FindPath(Cell(4, 0, 0), Cell(4, 2, 0));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(CellsOf(*again), expected);
}

TEST_F(PathfindingTest, AgreesWithTheStepByStepSearchOnRandomGrids) {
    // A fixed seed gives the same grids on every run, so the round and query in a failure message
    // can be reproduced.
    RandomGenerator rng(99);
    for (int round = 0; round < 12; ++round) {
        // Sizes run from 6 to 17, both even and odd, which exercises both ways of placing the
        // cells.
        const int size = 6 + round;
        Cells walls;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (rng.Range(0, 100) < 25) walls.emplace_back(x, y);
        Build(size, walls);
        // All eight queries share one grid, so each later one starts from the costs its
        // predecessors left. Start and target may be walls or the same cell.
        for (int q = 0; q < 8; ++q) {
            const Vector2 from = Cell(size, rng.Range(0, size), rng.Range(0, size));
            const Vector2 to = Cell(size, rng.Range(0, size), rng.Range(0, size));
            auto got = finder->FindPath(from, to);
            // Copied before the second search, which writes to the same nodes and would overwrite
            // the finder's results.
            std::vector<std::pair<int, int>> costs;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    costs.emplace_back(grid->At(x, y).igCost, grid->At(x, y).ihCost);
            auto want = ReferenceFindPath(*grid, from, to);
            ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round << " query " << q;
            if (got) {
                EXPECT_EQ(CellsOf(*got), CellsOf(*want)) << "round " << round << " query " << q;
            }
            std::vector<std::pair<int, int>> after;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    after.emplace_back(grid->At(x, y).igCost, grid->At(x, y).ihCost);
            EXPECT_EQ(costs, after) << "the nodes carry the same costs either way";
        }
        Clear();
    }
}

// With no grid in the scene the finder must report the misuse by throwing, not answer that there
// is no path.
TEST(PathfindingWithoutGrid, IsACallersError) {
    Engine engine;
    auto* finder = GameObject::Create("lonely")->AddComponent<Pathfinding>();
    EXPECT_THROW(finder->FindPath({0, 0}, {1, 1}), std::logic_error);
}

}  // namespace
}  // namespace Game::Combat
