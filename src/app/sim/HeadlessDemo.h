// `brimly demo`: shows without a window that the engine and the game run, by playing
// the solver's pours from the first level on for some seconds of game time, and says so in one
// line.
#pragma once

#include <string>

namespace Brimly::Sim {

class HeadlessDemo {
  public:
    // Game time the demonstration plays at most.
    static constexpr double kPlaySeconds = 30.0;

    // The one line to print. Never throws: a failure is described in the line instead, since
    // the program must start whatever the demonstration meets.
    static std::string Run() noexcept;
};

}  // namespace Brimly::Sim
