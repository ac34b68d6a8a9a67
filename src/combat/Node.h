// Node: one cell of a path-finding grid, with the search's costs and predecessor.
#pragma once

#include "platform/engine/base/Math.h"

class Node {
  public:
    Node(bool a_bIsWall, Vector2 a_vPos, int a_igridX, int a_igridY)
        : iGridX(a_igridX), iGridY(a_igridY), bIsWall(a_bIsWall), vPosition(a_vPos) {}

    int FCost() const { return igCost + ihCost; }

    int iGridX;
    int iGridY;
    bool bIsWall;
    Vector2 vPosition;  // the cell's centre in the world
    // Left by the last search that reached the node; a new search does not reset them.
    Node* ParentNode = nullptr;
    int igCost = 0;  // steps from the start
    int ihCost = 0;  // Manhattan distance to the target
};
