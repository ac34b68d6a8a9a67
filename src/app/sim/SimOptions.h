// The command line of `brimly sim`: which level table, which level, where preferences live, how
// the shared random generator is seeded and which scene the run starts on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Brimly::Sim {

struct SimOptions {
    // --levels FILE: the level table text given to DataManager instead of the authored one.
    std::optional<std::filesystem::path> levelsFile;
    // --level K: stored as the player's current level before the scene starts.
    std::optional<int> level;
    // --data-dir DIR: preferences in a file there; without it they stay in memory.
    std::optional<std::filesystem::path> dataDir;
    // --seed N: seeds the shared random generator; without it the clock does.
    std::optional<int> seed;
    // --start loading: the run starts on the loading scene, which opens the game scene as the
    // game does; --start game: on the game scene itself. Unset, each program has its default
    // (the sim the game scene).
    enum class Start { Unset, Game, Loading };
    Start start = Start::Unset;
    // A level table's text itself, for drivers in the same process; --levels wins over it.
    std::optional<std::string> levelTable;

    // The arguments after "sim". Each option takes its value as the next argument or after
    // "=" (--seed=7), and may be given once. On a fault answers nothing and sets `error` to one
    // line naming the argument.
    static std::optional<SimOptions> Parse(const std::vector<std::string>& args,
                                           std::string& error);

    static constexpr const char* kUsage =
        "brimly sim [--levels FILE] [--level K] [--data-dir DIR] [--seed N] [--start loading|game]";
};

}  // namespace Brimly::Sim
