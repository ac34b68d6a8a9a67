// A* over canonical states: the first goal it takes off the open list is a shortest win, and
// when the list runs dry below `upper` no win that short exists. Why that holds:
// - Symmetry. A state is its tubes sorted, so boards that differ only in tube order (empty
//   tubes included) are one state; the pour rule does not care where a tube stands.
// - Pruning. Pours whose result is a state already listed are left out: into a second empty
//   tube (the same state as into the first), and a whole tube into an empty one (the state
//   itself). Partial pours are kept.
// - Forced pours (tubes of four only). Take a colour of four layers that lies only in top
//   runs, fills at least one tube alone and tops at most one tube holding another colour.
//   No other colour can be poured onto it, so its layers stay in top runs, and a tube of it
//   alone always remains (the mixed tube has room for three of it at most). Strike its layers
//   from every state of any win and set them, complete, in place of one of its pure tubes:
//   the win's other pours still apply one for one and still win. That win poured the colour
//   at least t - 1 times (t the tubes it tops: a pour frees at most one of them), and
//   collecting it onto a pure tube takes exactly t - 1 pours; so such a pour is the first of
//   a shortest win, and when one exists it is the state's only child. Solvability and every
//   distance are kept.
// - Heuristic. A pour joins at most one pair of neighbouring runs, so the runs beyond one per
//   complete tube of the end are a bound; a colour that must end in more tubes than show it
//   at the bottom also needs, for each tube missing, a pour into an empty tube, which joins
//   nothing. No pour lowers this bound by more than one, so it is consistent (on the pruned
//   graph too): each state is closed once, at its true distance.
// The open list is one bucket of states per f; within a bucket the newest state comes first,
// which dives towards a goal once the last f is reached (most of the work is in the levels
// below it, which have to be emptied whatever the order). Only children that could beat
// `upper` pours (the fast phase's answer) are stored.
//
// The tables live in a per-thread workspace that the next call reuses, so a small board costs
// no allocation; a workspace that grew past a few megabytes is given back after its call.
#include "solver/ShortestSearch.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Colvane::Search {

namespace {

// A workspace larger than this is freed after its call rather than kept.
constexpr std::size_t kKeepBytes = std::size_t{16} << 20;

// Per state: g, h and whether it is closed (the low bit of `hc`).
struct Cost {
    std::uint16_t g;
    std::uint16_t hc;
};

// Everything a search needs that outlives one call.
struct Workspace {
    StateTable keys{1};
    std::vector<Cost> cost;
    std::vector<std::uint32_t> parent;
    std::vector<std::vector<std::uint32_t>> open;  // by f
    std::vector<std::uint64_t> key;
    std::vector<std::uint64_t> codes;
    std::vector<std::uint64_t> child;
    std::vector<Candidate> cands;

    std::size_t Bytes() const {
        std::size_t b = keys.Bytes() + cost.capacity() * sizeof(Cost) +
                        parent.capacity() * sizeof(std::uint32_t);
        for (const auto& o : open) b += o.capacity() * sizeof(std::uint32_t);
        return b + BytesOf(open) + BytesOf(cands);
    }
};

thread_local std::unique_ptr<Workspace> workspace;

Workspace& TakeWorkspace() {
    if (!workspace) workspace = std::make_unique<Workspace>();
    return *workspace;
}

template <int B>
class Shortest {
  public:
    Shortest(Workspace& ws, PackedBoard<B>& board, const std::uint64_t* start, int upper,
             const SolveOptions& options)
        : ws_(ws), board_(board), start_(start), upper_(upper), options_(options) {
        ws_.keys.Reset(board.Words());
        ws_.cost.clear();
        ws_.parent.clear();
        for (auto& o : ws_.open) o.clear();
        ws_.key.resize(static_cast<std::size_t>(board.Words()));
        ws_.codes.resize(static_cast<std::size_t>(board.Tubes()));
        ws_.child.resize(static_cast<std::size_t>(board.Tubes()));
        force_ = board.Lay().capacity == Rules::kFullTube;
    }

    Phase Run() {
        const int h0 = board_.Heuristic(start_);
        out_.bound = h0;
        if (h0 >= upper_) {
            out_.exhausted = true;
            return out_;
        }
        board_.Pack(start_, ws_.key.data());
        ws_.keys.Insert(ws_.key.data());
        Add(UINT32_MAX, 0, h0);
        Open(0, h0);
        for (int f = h0; f < upper_ && static_cast<std::size_t>(f) < ws_.open.size() &&
                         goal_ == UINT32_MAX && !budget_;
             ++f) {
            out_.bound = f;
            Level(f);
        }
        out_.stored = ws_.keys.Size();
        out_.bytes = ws_.Bytes();
        if (goal_ != UINT32_MAX) {
            out_.found = true;
            out_.bound = ws_.cost[goal_].g;
            out_.moves = Replay(board_, start_, ws_.keys, ws_.parent, goal_);
        } else if (!budget_) {
            out_.exhausted = true;
            out_.bound = upper_;
        }
        return out_;
    }

  private:
    void Add(std::uint32_t parent, int g, int h) {
        ws_.cost.push_back({static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(h << 1)});
        ws_.parent.push_back(parent);
    }

    void Open(std::uint32_t index, int f) {
        if (ws_.open.size() <= static_cast<std::size_t>(f))
            ws_.open.resize(static_cast<std::size_t>(f) + 1);
        ws_.open[static_cast<std::size_t>(f)].push_back(index);
    }

    // Expands every state of bucket `f`, newest first, until a goal or the budget stops it.
    void Level(int f) {
        // Indexed each time: opening a state may grow `open`.
        while (!ws_.open[static_cast<std::size_t>(f)].empty() && goal_ == UINT32_MAX) {
            auto& bucket = ws_.open[static_cast<std::size_t>(f)];
            const std::uint32_t idx = bucket.back();
            bucket.pop_back();
            Cost& c = ws_.cost[idx];
            if ((c.hc & 1) != 0 || c.g + (c.hc >> 1) != f) continue;
            if (out_.nodes >= options_.maxNodes || ws_.keys.Size() >= options_.maxStates ||
                ws_.Bytes() >= options_.maxBytes) {
                budget_ = true;
                return;
            }
            c.hc |= 1;
            ++out_.nodes;
            board_.Unpack(ws_.keys.Key(idx), ws_.codes.data());
            if ((c.hc >> 1) == 0 && board_.IsGoal(ws_.codes.data())) {
                goal_ = idx;
                return;
            }
            Expand(idx, c.g, c.hc >> 1, f);
        }
    }

    // Opens the children of state `idx` (unpacked in `codes`) that could beat `upper_`.
    void Expand(std::uint32_t idx, int g, int h, int f) {
        std::vector<Candidate>& cands = ws_.cands;
        cands.clear();
        board_.Expand(ws_.codes.data(), h, true, cands);
        out_.generated += cands.size();
        if (force_) KeepForced(cands);
        const int cg = g + 1;
        for (const Candidate& m : cands) {
            const int cf = cg + m.h;
            if (cf >= upper_) continue;
            board_.Apply(ws_.codes.data(), m, ws_.child.data());
            board_.Sort(ws_.child.data());  // the parent's codes are sorted: two are out of place
            board_.PackSorted(ws_.child.data(), ws_.key.data());
            const auto [ci, added] = ws_.keys.Insert(ws_.key.data());
            if (added) {
                Add(idx, cg, m.h);
            } else {
                Cost& c = ws_.cost[ci];
                if ((c.hc & 1) != 0 || c.g <= cg) continue;
                c.g = static_cast<std::uint16_t>(cg);
                ws_.parent[ci] = idx;
            }
            // A goal met at the current level cannot be beaten.
            if (m.h == 0 && cf == f && board_.IsGoal(ws_.child.data())) {
                goal_ = ci;
                return;
            }
            Open(ci, cf);
        }
    }

    // A pour of a colour onto a tube of it alone, when the colour has four layers, lies only in
    // top runs and tops at most one tube holding another colour (the source, if any), is the
    // first pour of a shortest win (see the head comment); the children shrink to it.
    void KeepForced(std::vector<Candidate>& cands) const {
        const std::uint64_t* codes = ws_.codes.data();
        const std::vector<int>& need = board_.Lay().need;
        for (const Candidate& m : cands) {
            const TubeInfo b = PackedBoard<B>::Info(codes[m.to]);
            if (b.count == 0 || b.run != b.count) continue;
            const TubeInfo a = PackedBoard<B>::Info(codes[m.from]);
            if (m.n != a.run || need[static_cast<std::size_t>(a.top)] != 1) continue;
            if (!Collectable(a.top, m.from)) continue;
            const Candidate keep = m;
            cands.assign(1, keep);
            return;
        }
    }

    // Whether colour `c` lies only in top runs and tops no tube holding another colour
    // but `from`.
    bool Collectable(int c, int from) const {
        const std::uint64_t* codes = ws_.codes.data();
        for (int i = 0; i < board_.Tubes(); ++i) {
            const TubeInfo t = PackedBoard<B>::Info(codes[i]);
            for (int k = 0; k < t.count - t.run; ++k) {
                if (PackedBoard<B>::Layer(codes[i], k) == c) return false;
            }
            if (t.top == c && t.run != t.count && i != from) return false;
        }
        return true;
    }

    Workspace& ws_;
    PackedBoard<B>& board_;
    const std::uint64_t* start_;
    const int upper_;
    const SolveOptions& options_;
    Phase out_;
    std::uint32_t goal_ = UINT32_MAX;
    bool budget_ = false;
    bool force_ = false;  // forced pours hold only for tubes of four
};

}  // namespace

template <int B>
Phase ShortestSearch(PackedBoard<B>& board, const std::uint64_t* start, int upper,
                     const SolveOptions& options) {
    Workspace& ws = TakeWorkspace();
    Phase out = Shortest<B>(ws, board, start, upper, options).Run();
    if (ws.Bytes() > kKeepBytes) ReleaseShortestSearch();
    return out;
}

void ReleaseShortestSearch() {
    workspace.reset();
}

template Phase ShortestSearch<4>(PackedBoard<4>&, const std::uint64_t*, int, const SolveOptions&);
template Phase ShortestSearch<8>(PackedBoard<8>&, const std::uint64_t*, int, const SolveOptions&);

}  // namespace Colvane::Search
