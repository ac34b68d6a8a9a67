// Parsing of the `brimly sim` command line.
#include "app/sim/SimOptions.h"

#include <charconv>

namespace Brimly::Sim {

namespace {

// Turns the arguments after "sim" into a SimOptions, or into one error line that ends with the
// usage text. Parse walks the list once, takes each value from behind the "=" or from the next
// argument, and stores it in the field of that option; a field already filled means the option
// came twice. ParseInteger serves --level and --seed and accepts whole texts only, while Parse
// itself checks the range before narrowing to int.
std::optional<long long> ParseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "7x" parses as 7 with `end`
    // before the x; comparing `end` refuses it.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args,
                                            std::string& error) {
    SimOptions options;
    auto fail = [&](std::string message) -> std::optional<SimOptions> {
        error = std::move(message) + "; usage: " + kUsage;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Just the first "=" splits: "--levels=a=b" names the file "a=b". "--seed=" gives an empty
        // value that is present, so the next argument is not taken.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const bool known = name == "--levels" || name == "--level" || name == "--data-dir" ||
                           name == "--seed" || name == "--start";
        if (!known) return fail("unknown argument \"" + args[i] + "\"");
        if (!value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            value = args[++i];
        }
        if (name == "--levels") {
            if (options.levelsFile) return fail("--levels given twice");
            if (value->empty()) return fail("--levels needs a file name");
            options.levelsFile = *value;
        } else if (name == "--data-dir") {
            if (options.dataDir) return fail("--data-dir given twice");
            if (value->empty()) return fail("--data-dir needs a folder name");
            options.dataDir = *value;
        } else if (name == "--start") {
            if (options.start != Start::Unset) return fail("--start given twice");
            if (*value != "loading" && *value != "game")
                return fail("--start \"" + *value + "\" is not a scene (loading or game)");
            options.start = *value == "loading" ? Start::Loading : Start::Game;
        } else if (name == "--level") {
            if (options.level) return fail("--level given twice");
            auto k = ParseInteger(*value);
            if (!k || *k < 0 || *k > 0x7fffffff)
                return fail("--level \"" + *value + "\" is not a level index (0 or more)");
            options.level = static_cast<int>(*k);
        } else {
            if (options.seed) return fail("--seed given twice");
            auto n = ParseInteger(*value);
            // The LL keeps the lower bound negative; with a 32-bit int, plain 0x80000000 is
            // unsigned and its negation would be +2147483648.
            if (!n || *n < -0x80000000LL || *n > 0x7fffffff)
                return fail("--seed \"" + *value + "\" is not a 32-bit integer");
            options.seed = static_cast<int>(*n);
        }
    }
    return options;
}

}  // namespace Brimly::Sim
