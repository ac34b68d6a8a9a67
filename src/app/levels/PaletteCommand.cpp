// The palette report and search. Everything is deterministic: the search's random starts come
// from a fixed generator and every choice breaks ties by position.
#include "PaletteCommand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "content/ColourVision.h"
#include "content/TubeTemplate.h"
#include "levels/generator/LevelGenerator.h"

namespace Brimly::PaletteCommand {

namespace {

using Content::ColourVision;
using Content::Vision;

constexpr int kColours = Colvane::Levels::LevelGenerator::kPaletteSize;
// Steps of 1/15, which is 17 of 255: 4096 points before the limits below, each written with
// doubled hex digits, such as #33CC00.
constexpr int kGridSteps = 16;         // levels per channel of the candidate grid
constexpr float kLightest = 90.0f;     // L*: nearly white reads as an empty glass
constexpr float kDarkest = 40.0f;      // L*: darker vanishes against the backdrop
constexpr float kDullest = 25.0f;      // C*: greyer reads as murky liquid
constexpr std::size_t kKeyLength = 8;  // closest distances compared, smallest first
constexpr float kSlack = 2.0f;         // closest distance given up to keep the old look

using Labs = std::array<ColourVision::Lab, 4>;  // one per vision

float Distance(const ColourVision::Lab& p, const ColourVision::Lab& q) {
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// The smallest distances of the set under all visions, ascending: a larger key is a better
// palette (first its closest pair, then the next...).
std::vector<float> Key(const std::vector<const Labs*>& set) {
    std::vector<float> all;
    // n colours make n(n-1)/2 pairs, each measured under four visions: 2n(n-1) distances, so room
    // for 2n*n is enough.
    all.reserve(set.size() * set.size() * 2);
    for (std::size_t i = 0; i < set.size(); ++i)
        for (std::size_t j = i + 1; j < set.size(); ++j)
            for (std::size_t v = 0; v < 4; ++v) all.push_back(Distance((*set[i])[v], (*set[j])[v]));
    // Two colours give only four distances, so a key may be shorter than kKeyLength; k must stay
    // within the list for partial_sort, which puts just the k smallest in order.
    const std::size_t k = std::min(kKeyLength, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<long>(k), all.end());
    all.resize(k);
    return all;
}

// splitmix64: the same numbers on every platform.
struct Random {
    uint64_t state;
    uint64_t Next() {
        // Unsigned arithmetic wraps by rule, so the sequence depends on the seed alone, and 0 is
        // as good a seed as another.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// The order of `chosen` that keeps each colour as near the one at its place in `near` as
// pairwise swaps can bring it (normal vision).
std::vector<Color> Assign(std::vector<Color> chosen, const std::vector<Color>& near) {
    // Only the first n places have an old colour. Spare colours beyond them cost nothing where
    // they stand, but j runs over them too, so a spare that fits better can be swapped in.
    const std::size_t n = std::min(chosen.size(), near.size());
    auto cost = [&](std::size_t place, const Color& c) {
        return ColourVision::DeltaE(c, near[place]);
    };
    // Passes repeat until one makes no swap. The result is a local best: an order that only a
    // rotation of three colours would improve stays as it is.
    for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < chosen.size(); ++j) {
                const float before = cost(i, chosen[i]) + (j < n ? cost(j, chosen[j]) : 0.0f);
                const float after = cost(i, chosen[j]) + (j < n ? cost(j, chosen[i]) : 0.0f);
                // The margin keeps rounding from swapping a pair back and forth for ever. Costs of
                // 10 and 12 that become 5 and 6 fall from 22 to 11, so the two are swapped.
                if (after + 1e-4f < before) {
                    std::swap(chosen[i], chosen[j]);
                    improved = true;
                }
            }
    }
    return chosen;
}

}  // namespace

// Channels are clamped to 0 to 1, so each takes two digits and the text, with # and the closing
// zero, fills the 8 bytes exactly. Rounding is to the nearest: 0.5 is 127.5, written 80.
std::string Hex(Color c) {
    auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

// Takes six hex digits in either case, with or without #. Checking the length first keeps the
// value within 24 bits, and the check of `end` refuses texts such as "12G456".
std::optional<Color> ParseHex(const std::string& text) {
    std::string_view digits(text);
    if (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.size() != 6) return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + 6, value, 16);
    if (ec != std::errc() || end != digits.data() + 6) return std::nullopt;
    return Color(static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(value & 0xFF) / 255.0f);
}

// After the line of colour ids, each vision lists up to `shown` pairs in the order Pairs gives
// them, as "id/id distance" with one decimal.
std::string Report(const std::vector<Color>& palette, int shown) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << "colours:";
    for (std::size_t i = 0; i < palette.size(); ++i) out << " " << i << "=" << Hex(palette[i]);
    out << "\n";
    for (Vision v : ColourVision::kAll) {
        const auto pairs = ColourVision::Pairs(palette, v);
        out << ColourVision::Name(v) << ":";
        for (std::size_t k = 0; k < pairs.size() && k < static_cast<std::size_t>(shown); ++k)
            out << (k ? "," : "") << " " << pairs[k].first << "/" << pairs[k].second << " "
                << pairs[k].deltaE;
        out << "\n";
    }
    out << "smallest: " << ColourVision::SmallestDistance(palette) << "\n";
    return out.str();
}

// Climbs from `restarts` random sets of grid colours to the most distant set found, then moves
// that towards `near`. The same arguments give the same palette. `restarts` must be at least 1, as
// bestKey.front() is read afterwards; Run sees to that.
std::vector<Color> Search(const std::vector<Color>& near, uint64_t seed, int restarts) {
    // Parallel lists: labs[i] holds the four views of pool[i]. From here on a set is a list of
    // these indices.
    std::vector<Color> pool;
    std::vector<Labs> labs;
    for (int r = 0; r < kGridSteps; ++r)
        for (int g = 0; g < kGridSteps; ++g)
            for (int b = 0; b < kGridSteps; ++b) {
                const float step = 1.0f / static_cast<float>(kGridSteps - 1);
                const Color c(static_cast<float>(r) * step, static_cast<float>(g) * step,
                              static_cast<float>(b) * step);
                // The limits are judged in normal vision only; hypot(a, b), the distance from the
                // grey axis, is the C* that kDullest bounds.
                const ColourVision::Lab lab = ColourVision::ToLab(c);
                if (lab.L < kDarkest || lab.L > kLightest) continue;
                if (std::hypot(lab.a, lab.b) < kDullest) continue;
                Labs l;
                for (std::size_t v = 0; v < 4; ++v)
                    l[v] = ColourVision::ToLab(ColourVision::Simulate(c, ColourVision::kAll[v]));
                pool.push_back(c);
                labs.push_back(l);
            }
    Random random{seed};
    std::vector<std::size_t> best;
    std::vector<float> bestKey;
    for (int restart = 0; restart < restarts; ++restart) {
        std::vector<std::size_t> set;
        // Draws distinct candidates, repeats being thrown away. Tighter limits must still leave at
        // least kColours in the pool, or this would not end.
        while (set.size() < static_cast<std::size_t>(kColours)) {
            const std::size_t c = static_cast<std::size_t>(random.Next() % pool.size());
            if (std::find(set.begin(), set.end(), c) == set.end()) set.push_back(c);
        }
        auto keyOf = [&](const std::vector<std::size_t>& s) {
            std::vector<const Labs*> l;
            // Pointers into `labs` hold because the list no longer grows.
            for (std::size_t c : s) l.push_back(&labs[c]);
            return Key(l);
        };
        std::vector<float> key = keyOf(set);
        // First improvement: each place in turn tries every candidate of the grid.
        for (bool improved = true; improved;) {
            improved = false;
            for (std::size_t place = 0; place < set.size(); ++place)
                for (std::size_t c = 0; c < pool.size(); ++c) {
                    // A colour taken twice would make a pair at distance 0; this also skips the
                    // one already at `place`.
                    if (std::find(set.begin(), set.end(), c) != set.end()) continue;
                    std::vector<std::size_t> trial = set;
                    trial[place] = c;
                    std::vector<float> k = keyOf(trial);
                    // Vectors compare entry by entry: (20.1, 21) beats (20.0, 35), so a wider
                    // closest pair outweighs the rest. As each change must raise the key and the
                    // sets are finite, the climb ends.
                    if (k > key) {
                        set = std::move(trial);
                        key = std::move(k);
                        improved = true;
                    }
                }
        }
        // The empty bestKey is smaller than a key with entries, so the first restart is taken; on
        // a tie the earlier one stays.
        if (key > bestKey) {
            bestKey = key;
            best = set;
        }
    }
    // Then nearer the old look, giving up at most kSlack of the closest distance: many palettes
    // are about as far apart, and the one players know best is the one to ship.
    auto labsOf = [&](const std::vector<std::size_t>& s) {
        std::vector<const Labs*> l;
        for (std::size_t c : s) l.push_back(&labs[c]);
        return l;
    };
    // How far the colours, each given the id whose old colour it is nearest (Assign), are from
    // those old colours.
    auto strangenessOf = [&](const std::vector<std::size_t>& s) {
        std::vector<Color> colours;
        for (std::size_t c : s) colours.push_back(pool[c]);
        colours = Assign(colours, near);
        float sum = 0.0f;
        for (std::size_t i = 0; i < colours.size() && i < near.size(); ++i)
            sum += ColourVision::DeltaE(colours[i], near[i]);
        return sum;
    };
    // Fixed from the winner's closest pair, not from the palette as it moves, so the loss cannot
    // add up over many changes: 24.5 gives a floor of 22.5.
    const float floorDistance = bestKey.front() - kSlack;
    float strangeness = strangenessOf(best);
    for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t place = 0; place < best.size(); ++place)
            for (std::size_t c = 0; c < pool.size(); ++c) {
                if (std::find(best.begin(), best.end(), c) != best.end()) continue;
                std::vector<std::size_t> trial = best;
                trial[place] = c;
                // Only the closest distance is held to the floor; the rest of the key may get
                // worse.
                if (Key(labsOf(trial)).front() < floorDistance) continue;
                const float s = strangenessOf(trial);
                // The margin leaves out gains that may be mere rounding and makes the sum fall at
                // each change, so the loop ends.
                if (s + 1e-3f < strangeness) {
                    best = std::move(trial);
                    strangeness = s;
                    improved = true;
                }
            }
    }
    std::vector<Color> chosen;
    for (std::size_t c : best) chosen.push_back(pool[c]);
    // `best` is in the order of the search's places, while ids are positions in the palette, so
    // the order strangenessOf measured has to be made again here.
    return Assign(chosen, near);
}

int Run(const std::vector<std::string>& args) {
    std::vector<Color> game = Content::TubeTemplate::MakeSetting()->colors;
    // min keeps resize from padding a shorter palette with default colours.
    game.resize(std::min<std::size_t>(game.size(), kColours));
    std::vector<Color> palette = game;
    bool search = false;
    uint64_t seed = 1;
    int restarts = 12;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option with a value that stands last has none to take; it ends in the final branch,
        // refused as unexpected.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--search") {
            search = true;
        } else if (args[i] == "--seed" && hasValue) {
            const std::string& text = args[++i];
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (ec != std::errc() || end != text.data() + text.size()) {
                std::cerr << "brimly-levels: --seed needs a number\n";
                return 2;
            }
        } else if (args[i] == "--restarts" && hasValue) {
            const std::string& text = args[++i];
            const auto [end, ec] =
                std::from_chars(text.data(), text.data() + text.size(), restarts);
            if (ec != std::errc() || end != text.data() + text.size() || restarts < 1 ||
                restarts > 1000) {
                std::cerr << "brimly-levels: --restarts needs a number from 1 to 1000\n";
                return 2;
            }
        } else if (args[i] == "--colours" && hasValue) {
            // A later --colours replaces an earlier one. An empty item between two commas is
            // refused by ParseHex.
            palette.clear();
            std::stringstream list(args[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                const auto c = ParseHex(item);
                if (!c) {
                    std::cerr << "brimly-levels: --colours: \"" << item.substr(0, 20)
                              << "\" is not a colour like #E6194B\n";
                    return 2;
                }
                palette.push_back(*c);
            }
            if (palette.size() < 2 || palette.size() > 64) {
                std::cerr << "brimly-levels: --colours needs 2 to 64 colours\n";
                return 2;
            }
        } else {
            std::cerr << "brimly-levels: palette: unexpected argument " << args[i].substr(0, 40)
                      << "\n";
            return 2;
        }
    }
    if (search) {
        std::cout << "game's palette\n" << Report(game, 3);
        // The game's colours do not start the search; they are the look the result is drawn back
        // to.
        palette = Search(game, seed, restarts);
        std::cout << "found\n";
    }
    std::cout << Report(palette, 3);
    return 0;
}

}  // namespace Brimly::PaletteCommand
