// Stuck detection's successor map: the first look at a state lists its successors, later looks
// only count them, and each pour or undo edits the list of the state it left.
#include "rules/SuccessorMap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Colvane::Rules {

namespace {

void AddOnce(std::vector<int>& list, int hash) {
    if (std::find(list.begin(), list.end(), hash) == list.end()) list.push_back(hash);
}

}  // namespace

const std::vector<int>& SuccessorMap::At(int hash) const {
    const auto found = open_.find(hash);
    if (found == open_.end()) {
        throw std::out_of_range("SuccessorMap: no state with hash " + std::to_string(hash));
    }
    return found->second;
}

std::vector<int> SuccessorMap::Successors(const Board& board) {
    // A pour changes two tubes, so each successor's string is this board's with those two
    // tubes' strings replaced.
    std::vector<std::string> parts;
    parts.reserve(board.Tubes().size());
    for (const Tube& t : board.Tubes()) parts.push_back(t.StateString());
    std::vector<int> next;
    std::string state;
    for (int from = 0; from < board.TubeCount(); ++from) {
        for (int to = 0; to < board.TubeCount(); ++to) {
            const int n = board.PourCount(from, to);
            if (n == 0) continue;
            const Tube& source = board.At(from);
            state.clear();
            for (int k = 0; k < board.TubeCount(); ++k) {
                if (k == from) {
                    state += source.Popped(n).StateString();
                } else if (k == to) {
                    state +=
                        board.At(to).Pushed(source.TopColor(), n, board.Capacity()).StateString();
                } else {
                    state += parts[static_cast<std::size_t>(k)];
                }
            }
            AddOnce(next, HashState(state));
        }
    }
    return next;
}

bool SuccessorMap::Check(const Board& board, bool loadLast) {
    const int key = board.StateHash();
    auto found = open_.find(key);
    if (found == open_.end()) {
        found = open_.emplace(key, Successors(board)).first;
    } else if (loadLast) {
        AddOnce(found->second, lastHash_);
    }
    const bool open = !found->second.empty();
    if (!loadLast) {
        const auto previous = open_.find(lastHash_);
        if (previous != open_.end()) {
            std::vector<int>& next = previous->second;
            next.erase(std::remove(next.begin(), next.end(), key), next.end());
        }
    }
    lastHash_ = key;
    return open;
}

}  // namespace Colvane::Rules
