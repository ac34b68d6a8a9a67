// A level's difficulty from properties of the level itself: its proven shortest length, along
// its first shortest solution (in tube order) the pours on offer that lose the level, and how
// many positions it can reach. How fast or in which order a search finds its answers changes
// nothing here, so the shipped table survives solver work.
#pragma once

#include <cstdint>
#include <vector>

#include "levels/table/LevelDataSave.h"
#include "rules/Board.h"
#include "solver/Solver.h"

namespace Colvane::Levels {

// How the grade puts its questions to the solver. The answers, and so the grade, are the same
// under every choice; only the time differs (the tests grade both ways to show it).
struct GradeSearch {
    // Answers "can this position still be won?"; the shortest lengths always come from the
    // shortest search.
    Search::SolveMode winnable = Search::SolveMode::Fast;
    // Budget of each question; a question it does not settle leaves the level ungraded.
    uint64_t maxNodes = 2'000'000;
};

struct LevelGrade {
    bool solvable = false;
    // False when the search ran out of budget before it knew the answer.
    bool decided = true;
    // `length` is the proven fewest pours; otherwise it is the best found and `bound` the
    // proven lower bound.
    bool optimal = false;
    // Every question the grade asked was settled, so the grade is the level's own. A level that
    // is not graded is never chosen for a table.
    bool graded = false;
    int length = -1;
    int bound = 0;
    // The first shortest solution in tube order: at each position, of the pours that keep the
    // shortest length, the one with the lowest source, then the lowest target.
    std::vector<Search::Move> moves;
    // Along `moves`: the legal pours on offer at each position, how many of them lose the level
    // (no win without an added tube afterwards), and the distinct losing positions they lead to.
    int pours = 0;
    int losingPours = 0;
    int deadEnds = 0;
    // Pours of `moves` that leave part of the source's top run behind, the target being full.
    int partialPours = 0;
    // Positions the level can reach (tube order aside), counted up to kSpaceCap.
    uint64_t space = 0;
    // -log2 of the chance that a player who pours at random, but only from positions on the
    // solution, never makes a losing pour; hundredths.
    int trapBits = 0;
    // Hundredths; 0 for a level without a grade. See Difficulty().
    int difficulty = 0;
    // States the solver expanded for the level's own shortest search: how hard the solver
    // worked, reported by the tool but no part of the grade.
    uint64_t nodes = 0;

    static Rules::Board BoardOf(const LevelDataSave& level);

    static LevelGrade Of(const LevelDataSave& level, const GradeSearch& search = {});
    static LevelGrade Of(const LevelDataSave& level, uint64_t maxNodes) {
        return Of(level, GradeSearch{Search::SolveMode::Fast, maxNodes});
    }

    // Enough to tell the small early levels apart; past it a level is roomy whatever its size.
    static constexpr uint64_t kSpaceCap = 1 << 12;

    // The measure, in hundredths and integer arithmetic so that every platform grades (and so
    // generates) alike:
    //   length + 4 x trapBits + partialPours / 2 + log2(space)
    // length:       pours a perfect player needs;
    // trapBits:     how many informed choices the level demands (see above);
    // partialPours: pours that stop halfway, which a player rarely thinks of;
    // space:        how much room there is to wander off the way.
    static int Difficulty(int length, int trapBits, int partialPours, uint64_t space);

    // The grade's own content (everything but the solver's effort).
    bool SameGrade(const LevelGrade& other) const;
};

}  // namespace Colvane::Levels
