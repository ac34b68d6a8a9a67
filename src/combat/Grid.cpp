// Grid: building the nodes with the engine's 2D box overlap and mapping world points to nodes.
#include "combat/Grid.h"

#include <stdexcept>

#include "common/Vector3Extension.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/scene/Transform.h"

namespace Game::Combat {

namespace {

// A handle, so a destroyed grid reads as missing.
Ref<Grid>& LastCreated() {
    // Created on the first call, so it is ready whichever grid wakes first.
    static Ref<Grid> instance;
    return instance;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfToEven(float v) {
    return static_cast<int>(
        Vector3Extension::Round(static_cast<double>(v), 0, MidpointRounding::ToEven));
}

}  // namespace

Grid* Grid::Instance() {
    return LastCreated().Get();
}

// The grid that woke last replaces the earlier one as Instance.
void Grid::Awake() {
    LastCreated() = this;
}

void Grid::Init() {
    fNodeDiameter = fNodeRadius * 2.0f;
    // The cell count is rounded, not cut off: a width of 7 with radius 1 gives 7 / 2 = 3.5, so 4
    // columns that reach beyond the width.
    iGridSizeX = RoundHalfToEven(vGridWorldSize.x / fNodeDiameter);
    iGridSizeY = RoundHalfToEven(vGridWorldSize.y / fNodeDiameter);
    if (iGridSizeX < 1 || iGridSizeY < 1) {
        throw std::invalid_argument("Grid::Init: the world size holds no cell");
    }
    // Building again destroys the old nodes, so Node pointers obtained earlier dangle.
    NodeArray.assign(static_cast<std::size_t>(iGridSizeX), {});
    for (auto& column : NodeArray) column.reserve(static_cast<std::size_t>(iGridSizeY));
    for (int y = 0; y < iGridSizeY; ++y) {
        for (int x = 0; x < iGridSizeX; ++x) {
            const Vector2 centre = CellCentre(x, y);
            // With y in the outer loop, each column receives its nodes in rising y, which keeps
            // NodeArray[x][y] matching the node's own indices.
            NodeArray[static_cast<std::size_t>(x)].emplace_back(IsWallAt(centre), centre, x, y);
        }
    }
}

// Changes the wall flags in place, so Node pointers stay valid, unlike after Init.
void Grid::RefreshWall() {
    RequireBuilt();
    for (int y = 0; y < iGridSizeY; ++y) {
        for (int x = 0; x < iGridSizeX; ++x) {
            At(x, y).bIsWall = IsWallAt(CellCentre(x, y));
        }
    }
}

std::vector<Node*> Grid::GetNeighboringNodes(const Node* a_NeighborNode) {
    Node* found[4];
    const int n = GetNeighboringNodes(a_NeighborNode, found);
    return std::vector<Node*>(found, found + n);
}

// Writes right, left, up, down, leaving out those beyond the edge, and no diagonals. A corner of a
// grid at least two cells each way yields 2; entries of out past the returned count are not
// written.
int Grid::GetNeighboringNodes(const Node* a_NeighborNode, Node* (&out)[4]) {
    RequireBuilt();
    const int x = a_NeighborNode->iGridX;
    const int y = a_NeighborNode->iGridY;
    int n = 0;
    auto add = [&](int nx, int ny) {
        if (nx >= 0 && nx < iGridSizeX && ny >= 0 && ny < iGridSizeY) {
            out[n++] = &NodeArray[static_cast<std::size_t>(nx)][static_cast<std::size_t>(ny)];
        }
    };
    add(x + 1, y);
    add(x - 1, y);
    add(x, y + 1);
    add(x, y - 1);
    return n;
}

Node* Grid::NodeFromWorldPoint(Vector2 a_vWorldPos) {
    RequireBuilt();
    // Clamping sends points beyond the world size to an edge node, so the indices below stay in
    // range.
    const float px = Mathf::Clamp01((a_vWorldPos.x + vGridWorldSize.x * 0.5f) / vGridWorldSize.x);
    const float py = Mathf::Clamp01((a_vWorldPos.y + vGridWorldSize.y * 0.5f) / vGridWorldSize.y);
    // Scales to the last index, not the count: with 5 columns, px 0.5 gives 4 * 0.5 = 2 and px 1
    // gives 4.
    const int x = RoundHalfToEven(static_cast<float>(iGridSizeX - 1) * px);
    const int y = RoundHalfToEven(static_cast<float>(iGridSizeY - 1) * py);
    return &At(x, y);
}

Node& Grid::At(int x, int y) {
    RequireBuilt();
    if (x < 0 || x >= iGridSizeX || y < 0 || y >= iGridSizeY) {
        throw std::out_of_range("Grid::At: no node there");
    }
    return NodeArray[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

Vector2 Grid::CellCentre(int x, int y) const {
    // With 5 columns, diameter 2 and position 0, the left edge is 0 - 2 * 2 = -4 and the centres
    // run from -3 to 5.
    const Vector3 p = transform()->position();
    // Integer halves: with an odd count the grid sits half a cell towards the upper right.
    const Vector2 bottomLeft{p.x - fNodeDiameter * static_cast<float>(iGridSizeX / 2),
                             p.y - fNodeDiameter * static_cast<float>(iGridSizeY / 2)};
    return {bottomLeft.x + static_cast<float>(x) * fNodeDiameter + fNodeRadius,
            bottomLeft.y + static_cast<float>(y) * fNodeDiameter + fNodeRadius};
}

// One overlap within WallMask makes the whole cell a wall.
bool Grid::IsWallAt(Vector2 centre) const {
    return Physics2D::OverlapBox(centre, {fNodeDiameter, fNodeDiameter}, 0.0f, WallMask) != nullptr;
}

// Emptiness is enough as the test, because Init refuses sizes below one cell.
void Grid::RequireBuilt() const {
    if (NodeArray.empty()) throw std::logic_error("Grid: Init has not built the nodes yet");
}

}  // namespace Game::Combat
