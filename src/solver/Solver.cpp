// The solver's searches. A state packs each tube into one integer (B bits a layer, bottom layer
// in the low bits) and is keyed by its tubes sorted, so boards that differ only in tube order,
// empty tubes included, are one state. Moves are pruned only where the result is a state
// already counted, so both the shortest length and solvability are exact.
#include "solver/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <stdexcept>
#include <string>

#include "solver/StateTable.h"

namespace Colvane::Search {

namespace {

using Rules::Board;

constexpr int kMaxSlots = 64;
constexpr std::size_t kMaxTubes = 255;
constexpr std::size_t kFrameStates = 8;

// What every state of one search shares.
struct Layout {
    int tubes = 0;
    int slots = 0;          // layers a tube code can hold
    int capacity = 0;       // room limit, never above the board's total layer count
    int colors = 0;         // internal colour ids are 1..colors; 0 is an empty slot
    std::vector<int> need;  // complete tubes each internal colour must end in
    int finalRuns = 0;
    int words = 0;  // key width in 64-bit words
};

struct TubeInfo {
    int count;
    int top;
    int run;
};

struct Cand {
    std::uint8_t from;
    std::uint8_t to;
    std::uint8_t n;
    std::uint8_t tie;  // order among children of equal h; kPartial marks a part of a run
    int h;
};

constexpr std::uint8_t kPartial = 4;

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
};

template <int B>
class Engine {
  public:
    static constexpr std::uint64_t kLayerMask = (1ull << B) - 1;
    static constexpr std::uint64_t kRepAll = ~0ull / kLayerMask;  // a 1 in every layer

    Engine(const Layout& layout, const SolveOptions& options)
        : lay_(layout),
          opt_(options),
          codeBits_(layout.slots * B),
          codeMask_(codeBits_ >= 64 ? ~0ull : ((1ull << codeBits_) - 1)),
          bottom_(static_cast<std::size_t>(layout.colors) + 1, 0),
          sorted_(static_cast<std::size_t>(layout.tubes)),
          head_(static_cast<std::size_t>(layout.colors) + 1, -1),
          scratch_(static_cast<std::size_t>(layout.tubes) *
                   static_cast<std::size_t>(layout.tubes)) {
        rep_[0] = 0;
        for (int k = 1; k <= lay_.slots; ++k) rep_[k] = rep_[k - 1] | (1ull << (B * (k - 1)));
    }

    static int Count(std::uint64_t code) {
        return code == 0 ? 0 : (std::bit_width(code) - 1) / B + 1;
    }
    static int Layer(std::uint64_t code, int i) {
        return static_cast<int>((code >> (B * i)) & kLayerMask);
    }
    static TubeInfo Info(std::uint64_t code) {
        const int count = Count(code);
        if (count == 0) return {0, 0, 0};
        const int top = Layer(code, count - 1);
        // Layers equal to the top become zero; shifted to the top of the word, the leading
        // zero bits count the run without a loop.
        const std::uint64_t y = (code ^ (kRepAll * static_cast<std::uint64_t>(top)))
                                << (64 - B * count);
        const int run = y == 0 ? count : std::min(count, std::countl_zero(y) / B);
        return {count, top, run};
    }
    static std::uint64_t Remove(std::uint64_t code, int count, int n) {
        const int keep = count - n;
        return keep == 0 ? 0 : code & ((1ull << (B * keep)) - 1);
    }
    std::uint64_t Add(std::uint64_t code, int count, int color, int n) const {
        return code | ((rep_[n] * static_cast<std::uint64_t>(color)) << (B * count));
    }

    bool IsGoal(const std::uint64_t* codes) const {
        for (int i = 0; i < lay_.tubes; ++i) {
            if (codes[i] == 0) continue;
            const TubeInfo t = Info(codes[i]);
            if (t.count != Rules::kFullTube || t.run != Rules::kFullTube) return false;
        }
        return true;
    }

    // Each pour merges at most one pair of runs, so the runs above one per complete tube of the
    // end state are a bound; a colour that must end in more tubes than show it at the bottom
    // also needs, for each one missing, a pour into an empty tube, which merges nothing.
    int Heuristic(const std::uint64_t* codes) {
        int runs = 0;
        for (int i = 0; i < lay_.tubes; ++i) {
            const std::uint64_t c = codes[i];
            const int count = Count(c);
            if (count == 0) continue;
            ++runs;
            for (int k = 1; k < count; ++k) runs += Layer(c, k) != Layer(c, k - 1) ? 1 : 0;
            ++bottom_[static_cast<std::size_t>(Layer(c, 0))];
        }
        int missing = 0;
        for (int col = 1; col <= lay_.colors; ++col) {
            missing += std::max(0, lay_.need[static_cast<std::size_t>(col)] -
                                       bottom_[static_cast<std::size_t>(col)]);
            bottom_[static_cast<std::size_t>(col)] = 0;
        }
        return runs - lay_.finalRuns + missing;
    }

    // Lists the pours worth trying from `codes` with each child's heuristic. With `prune`, pours
    // into an empty tube other than the first, and pours that move a whole tube into an empty
    // one, are left out: both give a state equal to one already listed or to this one.
    void Expand(const std::uint64_t* codes, int h, bool prune, std::vector<Cand>& out) {
        const int n = lay_.tubes;
        const int cap = lay_.capacity;
        // Raw pointers and local arrays keep the compiler from reloading members after
        // every store.
        int* head = head_.data();
        int* bottom = bottom_.data();
        const int* needOf = lay_.need.data();
        std::array<int, kMaxTubes> cnt;
        std::array<int, kMaxTubes> top;
        std::array<int, kMaxTubes> run;
        std::array<int, kMaxTubes> next;
        // Targets with room, chained by top colour (0 chains the empty tubes), lowest index
        // first, so each source looks only at the tubes it may pour into.
        for (int i = n - 1; i >= 0; --i) {
            const TubeInfo t = Info(codes[i]);
            cnt[static_cast<std::size_t>(i)] = t.count;
            top[static_cast<std::size_t>(i)] = t.top;
            run[static_cast<std::size_t>(i)] = t.run;
            if (t.count > 0) ++bottom[Layer(codes[i], 0)];
            if (t.count < cap) {
                next[static_cast<std::size_t>(i)] = head[t.top];
                head[t.top] = i;
            }
        }
        const int firstEmpty = head[0];
        Cand* const first = scratch_.data();
        Cand* o = first;
        for (int i = 0; i < n; ++i) {
            const int ac = cnt[static_cast<std::size_t>(i)];
            if (ac == 0) continue;
            const int at = top[static_cast<std::size_t>(i)];
            const int ar = run[static_cast<std::size_t>(i)];
            const int need = needOf[at];
            const int before = bottom[at];
            const int baseMiss = std::max(0, need - before);
            for (int pass = 0; pass < 2; ++pass) {
                int j = pass == 0 ? head[at] : firstEmpty;
                for (; j >= 0; j = next[static_cast<std::size_t>(j)]) {
                    if (j == i) continue;
                    const int bc = cnt[static_cast<std::size_t>(j)];
                    const int moved = std::min(ar, cap - bc);
                    const bool intoEmpty = bc == 0;
                    if (intoEmpty && prune && moved == ac) break;
                    int d = (moved == ar ? -1 : 0) + (intoEmpty ? 1 : 0);
                    const int after = before + (intoEmpty ? 1 : 0) - (moved == ac ? 1 : 0);
                    d += std::max(0, need - after) - baseMiss;
                    std::uint8_t tie = 3;
                    if (!intoEmpty) {
                        const bool pure = run[static_cast<std::size_t>(j)] == bc;
                        tie = pure ? (bc + moved == Rules::kFullTube ? 0 : 1) : 2;
                    }
                    if (moved < ar) tie |= kPartial;
                    *o++ = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j),
                            static_cast<std::uint8_t>(moved), tie, h + d};
                    // Empty tubes are interchangeable: one of them is enough.
                    if (intoEmpty && prune) break;
                }
            }
        }
        out.insert(out.end(), first, o);
        for (int i = 0; i < n; ++i) {
            if (cnt[static_cast<std::size_t>(i)] > 0) bottom[Layer(codes[i], 0)] = 0;
            head[top[static_cast<std::size_t>(i)]] = -1;
        }
    }

    void Apply(const std::uint64_t* codes, const Cand& m, std::uint64_t* child) const {
        std::copy(codes, codes + lay_.tubes, child);
        const int color = Layer(codes[m.from], Count(codes[m.from]) - 1);
        child[m.from] = Remove(codes[m.from], Count(codes[m.from]), m.n);
        child[m.to] = Add(codes[m.to], Count(codes[m.to]), color, m.n);
    }

    // Sorts tube codes in place, largest first (empty tubes last); `perm` moves along.
    void Sort(std::uint64_t* codes, std::uint8_t* perm) const {
        for (int i = 1; i < lay_.tubes; ++i) {
            const std::uint64_t c = codes[i];
            if (codes[i - 1] >= c) continue;
            const std::uint8_t p = perm[i];
            int k = i;
            while (k > 0 && codes[k - 1] < c) {
                codes[k] = codes[k - 1];
                perm[k] = perm[k - 1];
                --k;
            }
            codes[k] = c;
            perm[k] = p;
        }
    }

    // Sorts nearly sorted codes in place, largest first.
    void Sort(std::uint64_t* codes) const {
        for (int i = 1; i < lay_.tubes; ++i) {
            const std::uint64_t c = codes[i];
            if (codes[i - 1] >= c) continue;
            int k = i;
            while (k > 0 && codes[k - 1] < c) {
                codes[k] = codes[k - 1];
                --k;
            }
            codes[k] = c;
        }
    }

    // Key of codes in any order.
    void Pack(const std::uint64_t* codes, std::uint64_t* key) {
        std::copy(codes, codes + lay_.tubes, sorted_.begin());
        Sort(sorted_.data());
        PackSorted(sorted_.data(), key);
    }

    void PackSorted(const std::uint64_t* sorted, std::uint64_t* key) const {
        std::fill(key, key + lay_.words, 0);
        int bit = 0;
        for (int i = 0; i < lay_.tubes; ++i) {
            const std::uint64_t c = sorted[i];
            const int w = bit >> 6;
            const int s = bit & 63;
            key[w] |= c << s;
            if (s + codeBits_ > 64) key[w + 1] |= c >> (64 - s);
            bit += codeBits_;
        }
    }

    void Unpack(const std::uint64_t* key, std::uint64_t* codes) const {
        int bit = 0;
        for (int i = 0; i < lay_.tubes; ++i) {
            const int w = bit >> 6;
            const int s = bit & 63;
            std::uint64_t c = key[w] >> s;
            if (s + codeBits_ > 64) c |= key[w + 1] << (64 - s);
            codes[i] = c & codeMask_;
            bit += codeBits_;
        }
    }

    // Greedy depth-first search: children in order of their heuristic, every state once.
    // Pours that move only part of a run are put off until every state reachable without
    // them has been tried: they are seldom needed, and the states they lead to are where a
    // greedy search loses most of its time. Nothing is lost by the delay: each put-off pour is
    // tried in the end, from the state where it was listed.
    //
    // Frames hold their tubes sorted, with the board index of each, so a child needs only its
    // two changed tubes put back in place. The next child is picked when it is needed: most
    // frames are left after their first.
    Phase Fast(const std::uint64_t* start) {
        Phase out;
        const auto n = static_cast<std::size_t>(lay_.tubes);
        StateTable seen(lay_.words);
        std::vector<std::uint64_t> key(static_cast<std::size_t>(lay_.words));
        struct Frame {
            std::size_t begin;
            std::size_t end;
            std::size_t next;
            std::uint32_t state;
            Move via;
            bool child;
        };
        struct Deferred {
            std::uint32_t state;
            Cand move;
        };
        std::vector<Frame> frames;
        std::vector<Cand> cands;
        std::vector<Deferred> deferred;
        std::vector<std::uint32_t> parent;  // per state, the state it was first reached from
        cands.reserve(4096);
        // Frame d keeps its tubes at [d * n, d * n + n); the vectors grow in steps, so
        // descending does not clear memory each time.
        std::vector<std::uint64_t> codes(n * 64);
        std::vector<std::uint8_t> perms(n * 64);
        std::copy(start, start + n, codes.begin());
        for (std::size_t i = 0; i < n; ++i) perms[i] = static_cast<std::uint8_t>(i);
        Sort(codes.data(), perms.data());
        bool fromStart = true;  // the bottom frame is the start, so frames give the moves

        auto push = [&](std::uint32_t state, const Move& via, int h) {
            const std::size_t begin = cands.size();
            Expand(&codes[frames.size() * n], h, true, cands);
            std::size_t keep = begin;
            for (std::size_t i = begin; i < cands.size(); ++i) {
                Cand c = cands[i];
                if (c.tie & kPartial) {
                    deferred.push_back({state, c});
                    continue;
                }
                // One key to order by; the listing position last keeps equal children in order.
                c.h = ((c.h * 8 + c.tie) << 16) | static_cast<int>(i - begin);
                cands[keep++] = c;
            }
            out.generated += cands.size() - begin;
            cands.resize(keep);
            frames.push_back({begin, keep, begin, state, via, false});
            ++out.nodes;
        };
        auto finish = [&](std::uint32_t goal, const Move& last) {
            out.found = true;
            if (fromStart) {
                for (std::size_t i = 1; i < frames.size(); ++i) out.moves.push_back(frames[i].via);
                out.moves.push_back(last);
                return;
            }
            std::vector<std::uint32_t> chain;
            for (std::uint32_t i = goal; i != UINT32_MAX; i = parent[i]) chain.push_back(i);
            std::reverse(chain.begin(), chain.end());
            out.moves = Replay(start, seen, chain);
        };
        bool cut = false;
        auto overBudget = [&] {
            // A frame costs about as much memory as kFrameStates stored states.
            cut = out.nodes >= opt_.maxNodes ||
                  seen.Size() + frames.size() * kFrameStates + deferred.size() >= opt_.maxStates;
            return cut;
        };

        PackSorted(codes.data(), key.data());
        seen.Insert(key.data());
        parent.push_back(UINT32_MAX);
        push(0, Move{}, Heuristic(start));
        for (;;) {
            if (frames.empty()) {
                // Everything reachable without partial pours is done: resume from the latest
                // put-off one that leads somewhere new.
                if (deferred.empty()) break;
                const Deferred d = deferred.back();
                deferred.pop_back();
                Unpack(seen.Key(d.state), codes.data());
                std::uint64_t* child = &codes[n];
                Apply(codes.data(), d.move, child);
                Sort(child);
                PackSorted(child, key.data());
                const auto [index, added] = seen.Insert(key.data());
                if (!added) continue;
                parent.push_back(d.state);
                fromStart = false;
                if (IsGoal(child)) {
                    finish(index, Move{});
                    break;
                }
                if (overBudget()) break;
                std::copy(child, child + n, codes.begin());
                push(index, Move{}, d.move.h);
                continue;
            }
            Frame& f = frames.back();
            if (f.next == f.end) {
                if (!f.child) ++out.deadEnds;
                cands.resize(f.begin);
                frames.pop_back();
                continue;
            }
            std::size_t best = f.next;
            for (std::size_t i = f.next + 1; i < f.end; ++i) {
                if (cands[i].h < cands[best].h) best = i;
            }
            std::swap(cands[best], cands[f.next]);
            const Cand m = cands[f.next++];
            // The child is built in the next frame's place; a state already seen leaves it.
            const std::size_t at = (frames.size() - 1) * n;
            if (codes.size() < at + 2 * n) {
                codes.resize(codes.size() * 2);
                perms.resize(perms.size() * 2);
            }
            std::uint64_t* child = &codes[at + n];
            std::uint8_t* childPerm = &perms[at + n];
            Apply(&codes[at], m, child);
            std::copy(&perms[at], &perms[at] + n, childPerm);
            const Move via{perms[at + m.from], perms[at + m.to], m.n};
            Sort(child, childPerm);
            PackSorted(child, key.data());
            const auto [index, added] = seen.Insert(key.data());
            if (!added) continue;
            parent.push_back(f.state);
            // `f` may dangle once `frames` grows.
            frames.back().child = true;
            if (IsGoal(child)) {
                finish(index, via);
                break;
            }
            if (overBudget()) break;
            push(index, via, m.h >> 19);
        }
        out.exhausted = !out.found && !cut && frames.empty() && deferred.empty();
        out.stored = seen.Size();
        return out;
    }

    // A* over canonical states with a consistent heuristic; ties go to the newest state, which
    // tends to be the deepest. Only states that could beat `upper` pours are kept.
    Phase Shortest(const std::uint64_t* start, int upper) {
        Phase out;
        const int n = lay_.tubes;
        StateTable table(lay_.words);
        std::vector<std::uint16_t> g;
        std::vector<std::uint16_t> hs;
        std::vector<std::uint32_t> parent;
        std::vector<std::uint8_t> closed;
        std::vector<std::vector<std::uint32_t>> open;
        std::vector<std::uint64_t> key(static_cast<std::size_t>(lay_.words));
        std::vector<std::uint64_t> codes(static_cast<std::size_t>(n));
        std::vector<std::uint64_t> child(static_cast<std::size_t>(n));
        std::vector<Cand> cands;

        auto add = [&](std::uint32_t index, int f) {
            if (open.size() <= static_cast<std::size_t>(f))
                open.resize(static_cast<std::size_t>(f) + 1);
            open[static_cast<std::size_t>(f)].push_back(index);
        };

        const int h0 = Heuristic(start);
        out.bound = h0;
        if (h0 >= upper) {
            out.exhausted = true;
            return out;
        }
        Pack(start, key.data());
        table.Insert(key.data());
        g.push_back(0);
        hs.push_back(static_cast<std::uint16_t>(h0));
        parent.push_back(UINT32_MAX);
        closed.push_back(0);
        add(0, h0);

        std::uint32_t goal = UINT32_MAX;
        bool budget = false;
        for (int f = h0; f < upper && static_cast<std::size_t>(f) < open.size() &&
                         goal == UINT32_MAX && !budget;
             ++f) {
            out.bound = f;
            // Indexed each time: adding a state may grow `open`.
            while (!open[static_cast<std::size_t>(f)].empty() && goal == UINT32_MAX) {
                const std::uint32_t idx = open[static_cast<std::size_t>(f)].back();
                open[static_cast<std::size_t>(f)].pop_back();
                if (closed[idx] || g[idx] + hs[idx] != f) continue;
                if (out.nodes >= opt_.maxNodes || table.Size() >= opt_.maxStates) {
                    budget = true;
                    break;
                }
                closed[idx] = 1;
                ++out.nodes;
                Unpack(table.Key(idx), codes.data());
                if (IsGoal(codes.data())) {
                    goal = idx;
                    break;
                }
                cands.clear();
                Expand(codes.data(), hs[idx], true, cands);
                out.generated += cands.size();
                const int cg = g[idx] + 1;
                for (const Cand& m : cands) {
                    const int cf = cg + m.h;
                    if (cf >= upper) continue;
                    Apply(codes.data(), m, child.data());
                    Sort(child.data());  // the parent's codes are sorted: two are out of place
                    PackSorted(child.data(), key.data());
                    const auto [ci, added] = table.Insert(key.data());
                    if (added) {
                        g.push_back(static_cast<std::uint16_t>(cg));
                        hs.push_back(static_cast<std::uint16_t>(m.h));
                        parent.push_back(idx);
                        closed.push_back(0);
                    } else if (closed[ci] || g[ci] <= cg) {
                        continue;
                    } else {
                        g[ci] = static_cast<std::uint16_t>(cg);
                        parent[ci] = idx;
                    }
                    // A goal met at the current level cannot be beaten.
                    if (m.h == 0 && cf == f && IsGoal(child.data())) {
                        goal = ci;
                        break;
                    }
                    add(ci, cf);
                }
            }
        }
        out.stored = table.Size();
        if (goal != UINT32_MAX) {
            out.found = true;
            out.bound = g[goal];
            std::vector<std::uint32_t> chain;
            for (std::uint32_t i = goal; i != UINT32_MAX; i = parent[i]) chain.push_back(i);
            std::reverse(chain.begin(), chain.end());
            out.moves = Replay(start, table, chain);
        } else if (!budget) {
            out.exhausted = true;
            out.bound = upper;
        }
        return out;
    }

    // Turns a chain of canonical states back into pours on the board's own tube order.
    std::vector<Move> Replay(const std::uint64_t* start, const StateTable& table,
                             const std::vector<std::uint32_t>& chain) {
        const int n = lay_.tubes;
        std::vector<std::uint64_t> cur(start, start + n);
        std::vector<std::uint64_t> child(static_cast<std::size_t>(n));
        std::vector<std::uint64_t> key(static_cast<std::size_t>(lay_.words));
        std::vector<Cand> cands;
        std::vector<Move> moves;
        for (std::size_t step = 1; step < chain.size(); ++step) {
            const std::uint64_t* want = table.Key(chain[step]);
            cands.clear();
            Expand(cur.data(), 0, false, cands);
            bool matched = false;
            for (const Cand& m : cands) {
                Apply(cur.data(), m, child.data());
                Pack(child.data(), key.data());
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

    void Run(const std::uint64_t* start, SolveResult& r) {
        std::vector<Cand> all;
        Expand(start, 0, false, all);  // unpruned: every legal pour
        r.startMoves = static_cast<int>(all.size());
        const int h0 = Heuristic(start);
        r.bound = h0;
        Phase fast = Fast(start);
        Accumulate(fast, r);
        if (fast.found) {
            r.solvable = true;
            r.moves = fast.moves;
            r.length = static_cast<int>(fast.moves.size());
            r.optimal = r.length == h0;
            if (r.optimal) r.bound = r.length;
        } else if (fast.exhausted) {
            r.decided = true;
            r.bound = 0;
            return;
        }
        if (opt_.mode == SolveMode::Fast || r.optimal) {
            r.decided = fast.found;
            return;
        }
        Phase best = Shortest(start, fast.found ? r.length : INT_MAX);
        Accumulate(best, r);
        if (best.found) {
            r.solvable = true;
            r.moves = best.moves;
            r.length = static_cast<int>(best.moves.size());
            r.optimal = true;
            r.bound = r.length;
            r.decided = true;
        } else if (best.exhausted) {
            // Nothing shorter than the fast solution exists, or nothing at all.
            r.optimal = r.solvable;
            r.bound = r.solvable ? r.length : 0;
            r.decided = true;
        } else {
            r.bound = std::max(r.bound, best.bound);
            r.decided = r.solvable;
        }
    }

  private:
    static void Accumulate(const Phase& p, SolveResult& r) {
        r.nodes += p.nodes;
        r.generated += p.generated;
        r.stored += p.stored;
        r.deadEnds += p.deadEnds;
    }

    const Layout& lay_;
    const SolveOptions& opt_;
    int codeBits_;
    std::uint64_t codeMask_;
    std::array<std::uint64_t, kMaxSlots + 1> rep_{};
    std::vector<int> bottom_;
    std::vector<std::uint64_t> sorted_;
    std::vector<int> head_;
    std::vector<Cand> scratch_;  // room for every pair of tubes
};

// Bits a layer takes; a board of 256 colours or more does not fit the encoding (64 marks that).
int BitsFor(int colors) {
    return colors < (1 << 4) ? 4 : colors < (1 << 8) ? 8 : 64;
}

// Renumbers colours 1..K in the order first met and counts them, in one pass over the layers.
struct Palette {
    std::vector<int> external{Rules::kNoColor};  // internal id -> the board's colour id
    std::vector<int> count{0};
    std::vector<std::vector<int>> ids;  // per tube, internal ids bottom first

    explicit Palette(const Board& board) {
        ids.reserve(board.Tubes().size());
        for (const auto& t : board.Tubes()) {
            auto& tube = ids.emplace_back();
            for (int c : t.Layers()) {
                std::size_t id = 1;
                while (id < external.size() && external[id] != c) ++id;
                if (id == external.size()) {
                    external.push_back(c);
                    count.push_back(0);
                }
                ++count[id];
                tube.push_back(static_cast<int>(id));
            }
        }
    }
    // Only complete tubes hold liquid at the end, so every colour comes in fours.
    bool AllowsAWin() const {
        return std::all_of(count.begin(), count.end(),
                           [](int c) { return c % Rules::kFullTube == 0; });
    }
};

// Builds the layout and the start codes.
Layout MakeLayout(const Board& board, const Palette& pal, std::vector<std::uint64_t>& codes,
                  int& bits) {
    Layout lay;
    lay.tubes = board.TubeCount();
    lay.colors = static_cast<int>(pal.external.size()) - 1;
    int total = 0;
    for (int c : pal.count) {
        lay.need.push_back(c / Rules::kFullTube);
        lay.finalRuns += c / Rules::kFullTube;
        total += c;
    }
    int maxCount = 0;
    for (const auto& t : pal.ids) maxCount = std::max(maxCount, static_cast<int>(t.size()));
    lay.capacity = std::min(board.Capacity(), total);
    lay.slots = std::max(maxCount, lay.capacity);
    bits = BitsFor(lay.colors);
    if (lay.slots * bits > 64 || lay.tubes > static_cast<int>(kMaxTubes)) {
        throw std::invalid_argument("Solver: a board of " + std::to_string(lay.tubes) + " tubes, " +
                                    std::to_string(lay.colors) + " colours and " +
                                    std::to_string(lay.slots) +
                                    " layers a tube is too large to encode");
    }
    lay.words = std::max(1, (lay.tubes * lay.slots * bits + 63) / 64);
    codes.assign(static_cast<std::size_t>(lay.tubes), 0);
    for (std::size_t i = 0; i < pal.ids.size(); ++i) {
        std::uint64_t code = 0;
        for (std::size_t k = 0; k < pal.ids[i].size(); ++k) {
            code |= static_cast<std::uint64_t>(pal.ids[i][k]) << (static_cast<int>(k) * bits);
        }
        codes[i] = code;
    }
    return lay;
}

int StartMoves(const Board& board) {
    int moves = 0;
    for (int i = 0; i < board.TubeCount(); ++i) {
        for (int j = 0; j < board.TubeCount(); ++j) moves += board.CanPour(i, j) ? 1 : 0;
    }
    return moves;
}

}  // namespace

SolveResult Solver::Solve(const Board& board, const SolveOptions& options) {
    SolveResult r;
    const Palette pal(board);
    if (board.IsWon() || !pal.AllowsAWin()) {
        r.startMoves = StartMoves(board);
        if (board.IsWon()) {
            r.solvable = true;
            r.length = 0;
            r.optimal = true;
        }
        return r;
    }
    std::vector<std::uint64_t> codes;
    int bits = 0;
    const Layout lay = MakeLayout(board, pal, codes, bits);
    switch (bits) {
        case 4:
            Engine<4>(lay, options).Run(codes.data(), r);
            break;
        default:
            Engine<8>(lay, options).Run(codes.data(), r);
            break;
    }
    return r;
}

int Solver::LowerBound(const Board& board) {
    const Palette pal(board);
    if (board.IsWon() || !pal.AllowsAWin()) return 0;
    std::vector<std::uint64_t> codes;
    int bits = 0;
    const Layout lay = MakeLayout(board, pal, codes, bits);
    const SolveOptions options;
    switch (bits) {
        case 4:
            return Engine<4>(lay, options).Heuristic(codes.data());
        default:
            return Engine<8>(lay, options).Heuristic(codes.data());
    }
}

}  // namespace Colvane::Search
