// `brimly` with no command: the game in a window. Takes the `brimly sim` options (the level
// table, the level, the data folder, the seed); the player's files live in the data folder.
#pragma once

#include <string>
#include <vector>

namespace Brimly::Front {

class Play {
  public:
    // Answers the exit code: 1 when no window can be opened (said in one line), 2 for bad
    // options.
    static int Run(const std::vector<std::string>& args);
};

}  // namespace Brimly::Front
