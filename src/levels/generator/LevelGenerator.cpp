// The ramp, the deals and the choice among graded candidates.
#include "levels/generator/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>

#include "levels/generator/LevelRandom.h"
#include "levels/table/LevelCanon.h"

namespace Colvane::Levels {

namespace {

// Colours by level index: quick growth while the player learns, slower later. Between the
// points the count holds; the saw-tooth below moves it by one around this.
struct RampPoint {
    int index;
    int colours;
};
constexpr std::array<RampPoint, 11> kRamp = {{{2, 3},
                                              {10, 4},
                                              {25, 5},
                                              {45, 6},
                                              {70, 7},
                                              {100, 8},
                                              {140, 9},
                                              {190, 10},
                                              {250, 11},
                                              {320, 12},
                                              {1 << 30, 12}}};

int RampColours(int index) {
    int colours = kRamp[0].colours;
    for (const RampPoint& p : kRamp)
        if (index >= p.index) colours = p.colours;
    return colours;
}

// Within a block of five levels the difficulty rank climbs, and the fifth level (the one with
// five free undos) takes the hardest candidate.
constexpr std::array<int, 5> kRankInBlock = {10, 30, 50, 70, 100};

// Blocks of a chapter of twenty levels move the colour count around the ramp: fewer at the
// chapter's start, more at its end. Once the ramp tops out the tooth hangs below it.
constexpr std::array<int, 4> kChapterOffset = {-1, 0, 0, 1};
constexpr std::array<int, 4> kTopChapterOffset = {-2, -1, 0, 0};

// A single spare tube makes a level tight: most such deals cannot be won, so many are dealt to
// find a few that can. Deals per kept candidate, by colour count; 0 where it would take too long.
constexpr std::array<int, LevelGenerator::kPaletteSize + 1> kTightDeals = {0,  0,  0, 2, 3, 5, 10,
                                                                           20, 50, 0, 0, 0, 0};

// Deals graded per level; fewer where grading is dear (many colours), the spread being wide there
// anyway.
constexpr int kCandidates = 8;
constexpr int kCandidatesManyColours = 6;

bool HasCompleteTube(const LevelDataSave& level) {
    for (const auto& tube : level.colorConfigs) {
        const auto& ids = tube.colorids;
        if (ids.size() == 4 &&
            std::all_of(ids.begin(), ids.end(), [&](int c) { return c == ids[0]; }))
            return true;
    }
    return false;
}

}  // namespace

namespace {

int PlannedColours(int index) {
    const int ramp = RampColours(index);
    int colours = ramp;
    // The chapter tooth only once the ramp has room to move in.
    if (index >= 25)
        colours += (ramp == LevelGenerator::kPaletteSize ? kTopChapterOffset
                                                         : kChapterOffset)[(index / 5) % 4];
    return std::clamp(colours, 3, LevelGenerator::kPaletteSize);
}

}  // namespace

LevelPlan LevelGenerator::Plan(int index) {
    if (index < 0) throw std::invalid_argument("Plan: negative level index");
    if (index == 0) return {1, 2, 0, 0, 1};
    if (index == 1) return {2, 2, 1, 0, 1};
    const int block = index / 5;
    const int inBlock = index % 5;
    int colours = PlannedColours(index);
    // The fifth level looks ahead: when the next block brings another colour, it has it first.
    if (inBlock == 4) colours = std::max(colours, PlannedColours(index + 1));

    LevelPlan plan;
    plan.colours = colours;
    plan.filled = colours;
    plan.empties = 2;
    // Past the top of the colour ramp the climb goes on through the choice: the easier
    // candidates drop out, step by step.
    const int topIndex = kRamp[kRamp.size() - 2].index;
    const int floor = index <= topIndex ? 0 : std::min(60, (index - topIndex) * 60 / 700);
    plan.rankPercent = floor + (100 - floor) * kRankInBlock[inBlock] / 100;
    plan.candidates = colours >= 10 ? kCandidatesManyColours : kCandidates;
    // The fifth level picks the hardest, so more deals make it stand out more surely.
    if (inBlock == 4) plan.candidates *= 2;
    if (inBlock == 4 && block % 2 == 1 && index >= 19 && kTightDeals[colours] > 0) {
        // Every other fifth level, while such levels can be found quickly: one spare tube only.
        // A tight level is hard enough in itself, so it takes a middling one of its kind.
        plan.empties = 1;
        plan.rankPercent = 50;
        plan.candidates = kCandidates * kTightDeals[colours];
    } else if (inBlock == 2 && index >= 10) {
        // Some part-filled tubes for variety: one more tube with liquid, one fewer spare.
        plan.filled = colours + 1;
        plan.empties = 1;
    }
    return plan;
}

LevelDataSave LevelGenerator::Tutorial() {
    // Lifting the first tube and pouring it into the second completes the colour.
    LevelDataSave level;
    level.colorConfigs = {{{0}}, {{0, 0, 0}}};
    return level;
}

LevelDataSave LevelGenerator::Tip() {
    // Two colours and one spare tube: three pours, each onto its own colour or into the spare.
    LevelDataSave level;
    level.colorConfigs = {{{1, 1, 0, 0}}, {{0, 0, 1, 1}}, {}};
    return level;
}

LevelDataSave LevelGenerator::Deal(const LevelPlan& plan, uint64_t seed, int index, int attempt) {
    if (plan.colours < 1 || plan.colours > kPaletteSize ||
        (plan.colours == 1 && plan.filled == 1) || plan.filled < plan.colours || plan.filled > 13 ||
        4 * plan.colours > 4 * plan.filled ||
        (plan.filled > plan.colours && 4 * plan.colours < 2 * plan.filled) ||
        plan.filled + plan.empties > kMaxTubes)
        throw std::invalid_argument("Deal: plan out of range");
    LevelRandom random =
        LevelRandom::For({seed, static_cast<uint64_t>(index), static_cast<uint64_t>(attempt)});
    // Which palette entries this level uses.
    std::vector<int> palette(kPaletteSize);
    for (int i = 0; i < kPaletteSize; ++i) palette[i] = i;
    for (int i = kPaletteSize - 1; i > 0; --i) std::swap(palette[i], palette[random.Below(i + 1)]);
    palette.resize(plan.colours);
    std::sort(palette.begin(), palette.end());

    std::vector<int> layers;
    for (int c : palette) layers.insert(layers.end(), 4, c);
    // Four layers a tube; with one tube more than colours, every tube gets two and the rest is
    // spread at random, none above four.
    std::vector<int> sizes(plan.filled, 4);
    if (plan.filled > plan.colours) {
        std::fill(sizes.begin(), sizes.end(), 2);
        int remaining = static_cast<int>(layers.size()) - 2 * plan.filled;
        while (remaining > 0) {
            const int t = static_cast<int>(random.Below(static_cast<uint32_t>(plan.filled)));
            if (sizes[t] < 4) {
                ++sizes[t];
                --remaining;
            }
        }
    }
    while (true) {
        for (int i = static_cast<int>(layers.size()) - 1; i > 0; --i)
            std::swap(layers[i], layers[random.Below(i + 1)]);
        LevelDataSave level;
        std::size_t at = 0;
        for (int size : sizes) {
            LevelDataSave::ColorConfig tube;
            tube.colorids.assign(layers.begin() + static_cast<std::ptrdiff_t>(at),
                                 layers.begin() + static_cast<std::ptrdiff_t>(at + size));
            at += size;
            level.colorConfigs.push_back(std::move(tube));
        }
        level.colorConfigs.resize(level.colorConfigs.size() + plan.empties);
        if (!HasCompleteTube(level)) return level;
    }
}

namespace {

struct Job {
    int index;
    int attempt;
    LevelDataSave level;
    LevelGrade grade;
};

// Every candidate depends only on (seed, index, attempt), so they can be graded in any order and
// on any number of threads; the choice among them is sequential.
void GradeAll(std::vector<Job>& jobs, int threads) {
    const int wanted =
        threads > 0 ? threads : std::min(8, static_cast<int>(std::thread::hardware_concurrency()));
    const int workers = std::max(1, std::min(wanted, static_cast<int>(jobs.size())));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t j; (j = next.fetch_add(1)) < jobs.size();)
            jobs[j].grade = LevelGrade::Of(jobs[j].level, LevelGenerator::kSearchBudget);
    };
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

std::vector<Job> FirstDeals(int index, uint64_t seed) {
    if (index == 0) return {{index, 0, LevelGenerator::Tutorial(), {}}};
    if (index == 1) return {{index, 0, LevelGenerator::Tip(), {}}};
    const LevelPlan plan = LevelGenerator::Plan(index);
    std::vector<Job> jobs;
    for (int a = 0; a < plan.candidates; ++a)
        jobs.push_back({index, a, LevelGenerator::Deal(plan, seed, index, a), {}});
    return jobs;
}

// The candidate at the plan's rank by difficulty among the solvable ones that repeat no earlier
// level; when there is none, more deals, a handful at a time.
GeneratedLevel Choose(int index, uint64_t seed, std::vector<Job> candidates,
                      const std::unordered_set<std::string>& seen, int threads) {
    const LevelPlan plan = index < 2 ? LevelPlan{} : LevelGenerator::Plan(index);
    int nextAttempt = static_cast<int>(candidates.size());
    while (true) {
        std::vector<const Job*> usable;
        for (const Job& job : candidates)
            if (job.grade.solvable && job.grade.graded && !seen.count(LevelCanon::Key(job.level)))
                usable.push_back(&job);
        if (!usable.empty()) {
            std::stable_sort(usable.begin(), usable.end(), [](const Job* a, const Job* b) {
                return a->grade.difficulty < b->grade.difficulty;
            });
            const std::size_t pick =
                (usable.size() - 1) * static_cast<std::size_t>(plan.rankPercent) / 100;
            GeneratedLevel chosen{usable[pick]->level, usable[pick]->grade};
            // The proven fewest pours travel with the level, so the game rates a win without
            // a search of its own.
            chosen.level.fewestPours = chosen.grade.optimal ? chosen.grade.length : -1;
            return chosen;
        }
        if (index < 2) throw std::logic_error("Generate: a fixed level cannot be solved");
        std::vector<Job> more;
        for (int a = 0; a < plan.candidates; ++a, ++nextAttempt)
            more.push_back(
                {index, nextAttempt, LevelGenerator::Deal(plan, seed, index, nextAttempt), {}});
        GradeAll(more, threads);
        candidates = std::move(more);
    }
}

}  // namespace

GeneratedLevel LevelGenerator::Regenerate(int index, uint64_t seed,
                                          const std::unordered_set<std::string>& earlierKeys,
                                          int threads) {
    if (index < 0) throw std::invalid_argument("Regenerate: negative level index");
    std::vector<Job> jobs = FirstDeals(index, seed);
    GradeAll(jobs, threads);
    return Choose(index, seed, std::move(jobs), earlierKeys, threads);
}

std::vector<GeneratedLevel> LevelGenerator::Generate(int count, uint64_t seed, int threads) {
    if (count < 0) throw std::invalid_argument("Generate: negative count");
    // All first deals of all levels are graded in one go, which keeps every thread busy.
    std::vector<Job> jobs;
    std::vector<std::size_t> firstJob(static_cast<std::size_t>(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
        firstJob[static_cast<std::size_t>(i)] = jobs.size();
        for (Job& job : FirstDeals(i, seed)) jobs.push_back(std::move(job));
    }
    firstJob[static_cast<std::size_t>(count)] = jobs.size();
    GradeAll(jobs, threads);

    std::vector<GeneratedLevel> out;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < count; ++i) {
        std::vector<Job> candidates(
            std::make_move_iterator(
                jobs.begin() + static_cast<std::ptrdiff_t>(firstJob[static_cast<std::size_t>(i)])),
            std::make_move_iterator(jobs.begin() + static_cast<std::ptrdiff_t>(
                                                       firstJob[static_cast<std::size_t>(i) + 1])));
        out.push_back(Choose(i, seed, std::move(candidates), seen, threads));
        seen.insert(LevelCanon::Key(out.back().level));
    }
    return out;
}

}  // namespace Colvane::Levels
