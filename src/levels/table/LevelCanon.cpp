// Canonical form by colour refinement and individualisation: colours that refinement cannot tell
// apart are tried one by one. Random deals almost never leave ties, so this is usually one pass.
#include "levels/table/LevelCanon.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Tube = std::vector<int>;

// Past this many labellings a level is so symmetric that the search would explode; its key is
// then the refined invariant, still equal for equal levels and marked so it never meets an exact
// key.
constexpr int kMaxLeaves = 64;

struct Search {
    const std::vector<Tube>& tubes;
    int colours;
    int leaves = 0;
    bool capped = false;
    std::string best;

    // Splits classes by where each colour sits and which class sequences its tubes hold, until
    // nothing changes. The new numbering follows (old class, signature), so it is canonical.
    std::vector<int> Refine(std::vector<int> cls) const {
        while (true) {
            std::vector<std::vector<int>> tubeSig(tubes.size());
            for (std::size_t t = 0; t < tubes.size(); ++t) {
                tubeSig[t].push_back(static_cast<int>(tubes[t].size()));
                for (int c : tubes[t]) tubeSig[t].push_back(cls[c]);
            }
            std::vector<std::vector<std::vector<int>>> colourSig(colours);
            for (std::size_t t = 0; t < tubes.size(); ++t)
                for (std::size_t layer = 0; layer < tubes[t].size(); ++layer) {
                    std::vector<int> entry = tubeSig[t];
                    entry.insert(entry.begin(), static_cast<int>(layer));
                    colourSig[tubes[t][layer]].push_back(std::move(entry));
                }
            std::map<std::pair<int, std::vector<std::vector<int>>>, int> ids;
            for (int c = 0; c < colours; ++c) {
                std::sort(colourSig[c].begin(), colourSig[c].end());
                ids.emplace(std::make_pair(cls[c], colourSig[c]), 0);
            }
            int next = 0;
            for (auto& entry : ids) entry.second = next++;
            std::vector<int> refined(colours);
            for (int c = 0; c < colours; ++c) refined[c] = ids.at({cls[c], colourSig[c]});
            if (refined == cls) return cls;
            cls = std::move(refined);
        }
    }

    std::string Render(const std::vector<int>& label) const {
        std::vector<Tube> renamed;
        renamed.reserve(tubes.size());
        for (const Tube& tube : tubes) {
            Tube out;
            for (int c : tube) out.push_back(label[c]);
            renamed.push_back(std::move(out));
        }
        std::sort(renamed.begin(), renamed.end());
        std::string key;
        for (const Tube& tube : renamed) {
            key += '[';
            for (std::size_t i = 0; i < tube.size(); ++i) {
                if (i) key += ',';
                key += std::to_string(tube[i]);
            }
            key += ']';
        }
        return key;
    }

    void Visit(const std::vector<int>& start) {
        const std::vector<int> cls = Refine(start);
        std::vector<int> size(colours, 0);
        for (int c : cls) ++size[c];
        int tied = -1;
        for (int k = 0; k < colours; ++k)
            if (size[k] > 1) {
                tied = k;
                break;
            }
        if (tied < 0) {
            std::string key = Render(cls);
            if (leaves++ == 0 || key < best) best = std::move(key);
            return;
        }
        for (int c = 0; c < colours && !capped; ++c) {
            if (cls[c] != tied) continue;
            if (leaves >= kMaxLeaves) {
                capped = true;
                return;
            }
            // Doubling keeps every other class in order; the chosen colour goes just after its
            // peers.
            std::vector<int> split(colours);
            for (int d = 0; d < colours; ++d) split[d] = 2 * cls[d];
            split[c] += 1;
            Visit(split);
        }
    }
};

}  // namespace

std::string LevelCanon::Key(const LevelDataSave& level) {
    // Dense colour numbers first; the original ids are part of what the key forgets.
    std::map<int, int> dense;
    std::vector<Tube> tubes;
    for (const auto& config : level.colorConfigs) {
        Tube tube;
        for (int id : config.colorids)
            tube.push_back(dense.emplace(id, static_cast<int>(dense.size())).first->second);
        tubes.push_back(std::move(tube));
    }
    Search search{tubes, static_cast<int>(dense.size()), 0, false, {}};
    search.Visit(std::vector<int>(search.colours, 0));
    if (!search.capped) return search.best;
    // Appended rather than "~" + ...: GCC 12 warns falsely (-Wrestrict) on that form at -O3.
    std::string key = "~";
    key += search.Render(search.Refine(std::vector<int>(search.colours, 0)));
    return key;
}
