// The conversation of `brimly sim`: reads one command per line and answers each with exactly
// one JSON line, flushed at once so that a driving program can wait for it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/sim/Simulator.h"

namespace Brimly::Sim {

class SimSession {
  public:
    explicit SimSession(Simulator& simulator) : simulator_(simulator) {}

    // The answer to one line (compact JSON, no newline), or nothing for a skipped line. A line
    // that is refused is also logged as an error with its line number.
    std::optional<std::string> Answer(std::string_view line);
    bool quit() const { return quit_; }

    // Answers every line of `in` on `out` until `quit` or the end of the input.
    void Run(std::istream& in, std::ostream& out);

  private:
    Simulator& simulator_;
    int lineNumber_ = 0;
    bool quit_ = false;
};

}  // namespace Brimly::Sim
