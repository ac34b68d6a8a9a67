// Grid: a walkability grid over a rectangle of the world, one node per square cell, a cell being
// a wall when a 2D collider on the wall layers overlaps it.
#pragma once

#include <vector>

#include "combat/Node.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace Game::Combat {

class Pathfinding;

class Grid : public Component {
  public:
    // The most recently created grid (nullptr once it is destroyed).
    static Grid* Instance();

    // Sizes the grid from the world size and the cell radius and samples every cell. Whoever
    // sets up the level calls it; searching before it throws std::logic_error.
    void Init();
    // Samples every node's wall flag again, keeping the nodes and what searches left on them.
    void RefreshWall();
    // The in-grid neighbours, walls included: right, left, above, below.
    std::vector<Node*> GetNeighboringNodes(const Node* a_NeighborNode);
    // The same neighbours in the same order into `out`, without allocating; answers how many.
    int GetNeighboringNodes(const Node* a_NeighborNode, Node* (&out)[4]);
    // Assumes the grid is centred on the world origin (whatever the object's position); points
    // outside the rectangle give the nearest border node.
    Node* NodeFromWorldPoint(Vector2 a_vWorldPos);

    // The node at column x, row y (std::out_of_range outside the grid).
    Node& At(int x, int y);
    int SizeX() const { return iGridSizeX; }
    int SizeY() const { return iGridSizeY; }

    void Awake() override;

    Ref<Pathfinding> pathfinding;
    LayerMask WallMask;
    Vector2 vGridWorldSize;
    float fNodeRadius = 0.5f;
    float fDistanceBetweenNodes = 0.0f;  // kept for scene set-ups; the grid does not read it

  private:
    // Building uses the object's own position, unlike NodeFromWorldPoint.
    Vector2 CellCentre(int x, int y) const;
    bool IsWallAt(Vector2 centre) const;
    void RequireBuilt() const;

    std::vector<std::vector<Node>> NodeArray;  // [column][row]

  public:
    std::vector<Node*> FinalPath;  // not filled by the grid itself

  private:
    float fNodeDiameter = 0.0f;
    int iGridSizeX = 0;
    int iGridSizeY = 0;
};

}  // namespace Game::Combat
