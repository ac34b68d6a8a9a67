// Pathfinding: the A* search, with the open list kept as a heap and membership as stamps.
#include "combat/Pathfinding.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "combat/Grid.h"
#include "platform/engine/scene/GameObject.h"

namespace Game::Combat {

namespace {

// std::push_heap keeps the largest on top, so "later" means "better". A function object, so
// the heap operations inline it.
struct Worse {
    // A template because OpenEntry is private to Pathfinding and cannot be named here.
    template <class E>
    bool operator()(const E& a, const E& b) const {
        // With (fCost, hCost) pairs (7, 3) and (7, 2) the first is worse, so the node nearer the
        // target is taken first.
        if (a.fCost != b.fCost) return a.fCost > b.fCost;
        if (a.hCost != b.hCost) return a.hCost > b.hCost;
        return a.order > b.order;
    }
};

}  // namespace

void Pathfinding::Awake() {
    GridReference = GetComponent<Grid>();
}

int Pathfinding::GetManhattenDistance(const Node* a, const Node* b) {
    return std::abs(a->iGridX - b->iGridX) + std::abs(a->iGridY - b->iGridY);
}

std::vector<Node*> Pathfinding::GetFinalPath(Node* start, Node* target) {
    std::vector<Node*> path;
    // The start's ParentNode may be left from an earlier search, so the walk ends on reaching the
    // start itself, not on null. When target and start are the same node the path stays empty.
    for (Node* n = target; n != start; n = n->ParentNode) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

// Numbers the cells column by column: with 10 rows, column 3, row 4 gives 34. It relies on sizeY_,
// which FindPath sets before the first use.
std::size_t Pathfinding::IndexOf(const Node* n) const {
    return static_cast<std::size_t>(n->iGridX) * static_cast<std::size_t>(sizeY_) +
           static_cast<std::size_t>(n->iGridY);
}

std::optional<std::vector<Node*>> Pathfinding::FindPath(Vector2 a_StartPos, Vector2 a_TargetPos) {
    if (!GridReference) throw std::logic_error("Pathfinding: no Grid on this object");
    Grid& grid = *GridReference;
    Node* start = grid.NodeFromWorldPoint(a_StartPos);
    Node* target = grid.NodeFromWorldPoint(a_TargetPos);

    const std::size_t cells =
        static_cast<std::size_t>(grid.SizeX()) * static_cast<std::size_t>(grid.SizeY());
    // Raising the search number makes all old stamps stale without clearing them. When the number
    // wraps to 0, or the grid's size changes, the stamps are wiped and counting restarts at 1, so
    // 0 can mean "not reached".
    if (openStamp_.size() != cells || sizeY_ != grid.SizeY() || ++search_ == 0) {
        openStamp_.assign(cells, 0);
        closedStamp_.assign(cells, 0);
        order_.assign(cells, 0);
        sizeY_ = grid.SizeY();
        search_ = 1;
    }
    heap_.clear();
    std::uint32_t entered = 0;
    auto open = [&](Node* n) {
        const std::size_t i = IndexOf(n);
        // A node opened again at a lower cost keeps its first entry number, which preserves the
        // tie-break by entry order.
        if (openStamp_[i] != search_) {
            openStamp_[i] = search_;
            order_[i] = entered++;
        }
        heap_.push_back({n->FCost(), n->ihCost, order_[i], n});
        std::push_heap(heap_.begin(), heap_.end(), Worse{});
    };
    open(start);

    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), Worse{});
        const OpenEntry best = heap_.back();
        heap_.pop_back();
        Node* current = best.node;
        const std::size_t ci = IndexOf(current);
        // An entry left behind when the node's cost dropped, or for a node already taken.
        if (closedStamp_[ci] == search_ || best.fCost != current->FCost()) continue;
        closedStamp_[ci] = search_;
        // Tested when the node is taken, not when it is first seen, because a cheaper way to it
        // could still turn up until then.
        if (current == target) return GetFinalPath(start, target);

        Node* neighbours[4];
        const int count = grid.GetNeighboringNodes(current, neighbours);
        for (int k = 0; k < count; ++k) {
            Node* neighbour = neighbours[k];
            const std::size_t ni = IndexOf(neighbour);
            if (neighbour->bIsWall || closedStamp_[ni] == search_) continue;
            const int g = current->igCost + GetManhattenDistance(current, neighbour);
            const bool isOpen = openStamp_[ni] == search_;
            // A node not yet open may hold an old cost: a leftover 2 would refuse a new 5, so such
            // a node is written regardless.
            if (g < neighbour->igCost || !isOpen) {
                neighbour->igCost = g;
                neighbour->ihCost = GetManhattenDistance(neighbour, target);
                neighbour->ParentNode = current;
                // Comes after the cost writes because open copies FCost into the heap entry; any
                // earlier entry for this node then no longer matches and is skipped.
                open(neighbour);
            }
        }
    }
    return std::nullopt;
}

}  // namespace Game::Combat
