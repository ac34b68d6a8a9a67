// The command line of `brimly shot`: where the picture goes, the screen size it is drawn at,
// an optional width to shrink it to, the script to run (a file, or standard input) and the
// `brimly sim` options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"

namespace Brimly::Front {

struct ShotOptions {
    std::string out;   // --out FILE.png (required)
    int width = 1080;  // --size WxH
    int height = 1920;
    std::optional<int> maxWidth;        // --max-width N: halved until at most N pixels wide
    std::optional<std::string> script;  // a file; standard input without one (or for "-")
    Sim::SimOptions sim;

    // The arguments after "shot". On a fault answers nothing and sets `error` to one line.
    static std::optional<ShotOptions> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    // The file of the n-th `shot` line without a name: FILE-n.png beside --out.
    std::string Numbered(int n) const;

    static constexpr const char* kUsage =
        "brimly shot --out FILE.png [--size WxH] [--max-width N] [SCRIPT] [--levels FILE] "
        "[--level K] [--data-dir DIR] [--seed N]";
};

}  // namespace Brimly::Front
