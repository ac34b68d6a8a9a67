// What a search phase of the solver reports, and the walk that turns a chain of packed states
// back into pours on the board's own tube order; both searches share them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "solver/PackedBoard.h"
#include "solver/Solver.h"
#include "solver/StateTable.h"

namespace Colvane::Search {

// What one search phase found.
struct Phase {
    bool found = false;
    bool exhausted = false;  // every state that could matter was looked at
    std::vector<Move> moves;
    int bound = 0;
    std::uint64_t nodes = 0;
    std::uint64_t generated = 0;
    std::uint64_t stored = 0;
    std::uint64_t deadEnds = 0;
    std::uint64_t bytes = 0;  // the most the phase's tables held
};

// Memory a vector holds.
template <class V>
std::size_t BytesOf(const V& v) {
    return v.capacity() * sizeof(typename V::value_type);
}

// Turns the path to `goal` (each state's parent, UINT32_MAX at the start) back into pours on
// the board's own tube order, starting from the unsorted codes `start`. `table` is any store
// that gives a state's key by index (`Key(i)`).
template <int B, class Keys = StateTable>
std::vector<Move> Replay(PackedBoard<B>& board, const std::uint64_t* start, const Keys& table,
                         const std::vector<std::uint32_t>& parent, std::uint32_t goal) {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t i = goal; i != UINT32_MAX; i = parent[i]) chain.push_back(i);
    std::reverse(chain.begin(), chain.end());
    const auto n = static_cast<std::size_t>(board.Tubes());
    std::vector<std::uint64_t> cur(start, start + n);
    std::vector<std::uint64_t> child(n);
    std::vector<std::uint64_t> key(static_cast<std::size_t>(board.Words()));
    std::vector<Candidate> cands;
    std::vector<Move> moves;
    for (std::size_t step = 1; step < chain.size(); ++step) {
        const std::uint64_t* want = table.Key(chain[step]);
        cands.clear();
        board.Expand(cur.data(), 0, false, cands);
        bool matched = false;
        for (const Candidate& m : cands) {
            board.Apply(cur.data(), m, child.data());
            board.Pack(child.data(), key.data());
            if (std::equal(key.begin(), key.end(), want)) {
                moves.push_back({m.from, m.to, m.n});
                cur.swap(child);
                matched = true;
                break;
            }
        }
        if (!matched) throw std::logic_error("Solver: a state on the path has no pour to it");
    }
    return moves;
}

}  // namespace Colvane::Search
