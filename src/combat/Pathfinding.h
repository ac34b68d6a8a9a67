// Pathfinding: A* over the Grid of the same object, four-way moves, Manhattan costs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "combat/Node.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace Game::Combat {

class Grid;

class Pathfinding : public Component {
  public:
    // The steps from the start (excluded) to the target (included): empty when both points are
    // in one cell, nullopt when the target is a wall or walled off. A start inside a wall is
    // used as it is. Costs and parents are left on the nodes.
    //
    // Of the open nodes the search takes the one of least FCost, then least ihCost, then the
    // one that entered the open list first. That is the order a list of open nodes in entry
    // order, scanned for a strictly better node, gives; a heap keyed on (FCost, ihCost, entry
    // number) finds the same node without the scan.
    std::optional<std::vector<Node*>> FindPath(Vector2 a_StartPos, Vector2 a_TargetPos);

    void Awake() override;

  private:
    struct OpenEntry {
        int fCost;
        int hCost;
        std::uint32_t order;  // when the node entered the open list
        Node* node;
    };

    static int GetManhattenDistance(const Node* a, const Node* b);
    static std::vector<Node*> GetFinalPath(Node* start, Node* target);
    std::size_t IndexOf(const Node* n) const;

    Ref<Grid> GridReference;

    // Search bookkeeping kept between searches so a search allocates little. A node is open or
    // closed in this search when its stamp equals the search's number.
    std::vector<OpenEntry> heap_;
    std::vector<std::uint32_t> openStamp_;
    std::vector<std::uint32_t> closedStamp_;
    std::vector<std::uint32_t> order_;
    std::uint32_t search_ = 0;
    int sizeY_ = 0;
};

}  // namespace Game::Combat
