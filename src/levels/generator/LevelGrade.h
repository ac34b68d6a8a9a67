// What the solver had to do for one level, and the difficulty the tool derives from it.
#pragma once

#include <cstdint>
#include <vector>

#include "levels/table/LevelDataSave.h"
#include "rules/Board.h"
#include "solver/Solver.h"

namespace Colvane::Levels {

struct LevelGrade {
    bool solvable = false;
    // False when the search ran out of budget before it knew the answer.
    bool decided = true;
    // `length` is the proven fewest pours; otherwise it is the best found and `bound` the
    // proven lower bound.
    bool optimal = false;
    int length = -1;
    int bound = 0;
    std::vector<Search::Move> moves;
    // States the shortest search expanded (both of its phases) and the ones its depth-first
    // phase had to back out of.
    uint64_t nodes = 0;
    uint64_t deadEnds = 0;
    // Along the shortest solution: the legal pours on offer at each position, and how many of
    // them lose the level (no win without an added tube afterwards).
    int pours = 0;
    int losingPours = 0;
    // -log2 of the chance that a player who pours at random, but only from positions on the
    // solution, never makes a losing pour; hundredths.
    int trapBits = 0;
    // Hundredths; 0 for a level without a solution. See Difficulty().
    int difficulty = 0;

    static Rules::Board BoardOf(const LevelDataSave& level);

    // Solves the level and, when it has a solution, probes every pour along it.
    // `maxNodes` bounds the shortest search; each probe gets kProbeBudget.
    static LevelGrade Of(const LevelDataSave& level, uint64_t maxNodes);

    // A probe that cannot settle within this many states counts as losing: a position the
    // solver struggles to get out of is one a player will not.
    static constexpr uint64_t kProbeBudget = 5'000;

    // The measure, in hundredths and integer arithmetic so that every platform grades (and so
    // generates) alike:
    //   length + 4 x trapBits + 2 x log2(nodes / length)
    // length:   pours a perfect player needs;
    // trapBits: how many informed choices the level demands (see above);
    // effort:   how far the shortest search strayed from the solution path, i.e. how much of
    //           the level looks promising but is not.
    static int Difficulty(int length, int trapBits, uint64_t nodes);
};

}  // namespace Colvane::Levels
