// CodeSpeed: one shared stopwatch for timing a stretch of code by hand while developing.
#pragma once

namespace Game::Common {

// The ends stop the watch and read it but hand the value to nobody; look at it in a debugger.
// One watch for everybody: overlapping measurements overwrite each other.
class CodeSpeed {
  public:
    static void StartCode();
    static void EndCode();
    static void EndCodeToMilisecond();
};

}  // namespace Game::Common
