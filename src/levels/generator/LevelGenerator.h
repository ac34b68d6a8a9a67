// Makes the shipped level table: the tutorial level, the tip level, then a ramp of random deals
// graded by the solver. Level i depends only on the seed, i and the levels before it, so a
// shorter run gives a prefix of a longer one.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "levels/generator/LevelGrade.h"
#include "levels/table/LevelDataSave.h"

namespace Colvane::Levels {

// What level i aims at.
struct LevelPlan {
    int colours = 0;      // colours, four layers of each
    int filled = 0;       // tubes that start with liquid (colours, or one more for part-filled)
    int empties = 0;      // tubes that start empty
    int rankPercent = 0;  // which candidate to keep, by difficulty: 0 easiest, 100 hardest
    int candidates = 0;   // deals graded to choose from
};

struct GeneratedLevel {
    LevelDataSave level;
    LevelGrade grade;
};

class LevelGenerator {
  public:
    // Colour ids run from 0 to kPaletteSize - 1; the game's palette must cover them.
    static constexpr int kPaletteSize = 12;
    // Tubes at most, so that one of the fifteen slots always stays free for an added tube.
    static constexpr int kMaxTubes = 14;
    // Budget of each search when grading a candidate.
    static constexpr uint64_t kSearchBudget = 2'000'000;

    static LevelPlan Plan(int index);

    // The fixed first two levels: the tutorial's two-tube level and the tip level.
    static LevelDataSave Tutorial();
    static LevelDataSave Tip();

    // A random deal for the plan; never a tube complete at the start.
    static LevelDataSave Deal(const LevelPlan& plan, uint64_t seed, int index, int attempt);

    // `threads` 0 picks the machine's count (at most eight); the result does not depend on it.
    static std::vector<GeneratedLevel> Generate(int count, uint64_t seed, int threads = 0);

    // Level `index` of Generate(n, seed) for any n > index, given the LevelCanon keys of the
    // levels before it: a table's level can be checked against its recipe on its own.
    static GeneratedLevel Regenerate(int index, uint64_t seed,
                                     const std::unordered_set<std::string>& earlierKeys,
                                     int threads = 0);
};

}  // namespace Colvane::Levels
