// Parsing of `brimly shot`'s own options; the rest go to the sim's parser.
#include "app/front/ShotOptions.h"

#include <charconv>

namespace Brimly::Front {

namespace {

// Accepts a whole text that is one decimal number from 1 to `most`. from_chars takes no blanks or
// plus sign and fails on empty text and on a number too large for int; the check of `end` refuses
// leftovers such as "12px", and "-5" falls to v < 1.
std::optional<int> Positive(std::string_view text, int most) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > most)
        return std::nullopt;
    return v;
}

// Bounds --size and --max-width alike; the --size message spells the number out, so the two change
// together.
constexpr int kMaxSide = 8192;

}  // namespace

// Goes through the words once, in whatever order they come, and hands the sim's options on in
// `rest`; SimOptions::Parse runs last, after this parser's own checks have passed.
std::optional<ShotOptions> ShotOptions::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    ShotOptions o;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        const bool takesValue = name.rfind("--out", 0) == 0 || name.rfind("--size", 0) == 0 ||
                                name.rfind("--max-width", 0) == 0;
        const auto eq = name.find('=');
        if (takesValue && eq != std::string::npos) {
            // The value has to be cut out first, as the next line shortens `name` to the part
            // before "=".
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (takesValue) {
            if (i + 1 >= args.size()) {
                error = "shot: " + name + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (name == "--out") {
            o.out = value;
        } else if (name == "--size") {
            // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves
            // "600x2", which Positive refuses.
            const auto x = value.find('x');
            auto w = x == std::string::npos
                         ? std::nullopt
                         : Positive(std::string_view(value).substr(0, x), kMaxSide);
            auto h = x == std::string::npos
                         ? std::nullopt
                         : Positive(std::string_view(value).substr(x + 1), kMaxSide);
            if (!w || !h) {
                error = "shot: --size \"" + value + "\" is not WxH (1 to 8192 pixels each)";
                return std::nullopt;
            }
            o.width = *w;
            o.height = *h;
        } else if (name == "--max-width") {
            auto w = Positive(value, kMaxSide);
            if (!w) {
                error = "shot: --max-width \"" + value + "\" is not a width in pixels";
                return std::nullopt;
            }
            o.maxWidth = *w;
        } else if (name.rfind("--", 0) == 0) {
            rest.push_back(args[i]);
            // The sim's options take their value as the next word unless written with "=".
            if (name.find('=') == std::string::npos && i + 1 < args.size())
                rest.push_back(args[++i]);
        } else if (!o.script) {
            o.script = name;
        } else {
            error = "shot: one script at most, got \"" + *o.script + "\" and \"" + name + "\"";
            return std::nullopt;
        }
    }
    // Tested after the loop since --out may come anywhere; "--out=" with nothing behind it ends
    // here too.
    if (o.out.empty()) {
        error = std::string("shot: --out FILE.png is required; usage: ") + kUsage;
        return std::nullopt;
    }
    auto sim = Sim::SimOptions::Parse(rest, error);
    if (!sim) {
        error = "shot: " + error;
        return std::nullopt;
    }
    o.sim = *sim;
    if (!o.sim.seed) o.sim.seed = 1;  // pictures are the same on every run
    return o;
}

// A ".png" is cut only with something before it: "a/b.png" with n = 3 gives "a/b-3.png", and "b"
// gives "b-3.png".
std::string ShotOptions::Numbered(int n) const {
    std::string stem = out;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0)
        stem.resize(stem.size() - 4);
    return stem + "-" + std::to_string(n) + ".png";
}

}  // namespace Brimly::Front
