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
    // What the window adds to the sim's start-up: the H key for the hint. It lives beside the
    // scenes, since the game opens on the loading scene before the tubes exist.
    static void AddKeys();
};

}  // namespace Brimly::Front
