// `brimly demo`: shows without a window that the engine and the game run, by playing
// the hint's pours from the first level on (the tutorial's taps on the first) for some seconds
// of game time, and says so in one line.
#pragma once

#include <string>

namespace Brimly::Sim {

class HeadlessDemo {
  public:
    // Game time the demonstration plays at most.
    static constexpr double kPlaySeconds = 30.0;

    struct Result {
        int firstTubes = 0;
        int pours = 0;
        int won = 0;
        double seconds = 0;   // game time played
        std::string stopped;  // why it ended before its time, when it did
    };
    // Plays; throws only on a fault of the game itself.
    static Result Play();

    // The one line to print. Never throws: a failure is described in the line instead, since
    // the program must start whatever the demonstration meets.
    static std::string Run() noexcept;
};

}  // namespace Brimly::Sim
