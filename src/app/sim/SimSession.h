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
    // A longer line is answered with an error and otherwise ignored.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    explicit SimSession(Simulator& simulator) : simulator_(simulator) {}

    // The answer to one line (compact JSON, no newline), or nothing for a skipped line. A line
    // that is refused is also logged as an error with its line number.
    std::optional<std::string> Answer(std::string_view line);
    bool quit() const { return quit_; }

    // Answers every line of `in` on `out` until `quit` or the end of the input.
    void Run(std::istream& in, std::ostream& out);

  private:
    std::string AnswerTooLong();
    // The answer as a line; an error answer is also logged with its line number.
    std::string Logged(const Json& answer) const;

    Simulator& simulator_;
    int lineNumber_ = 0;
    bool quit_ = false;
};

}  // namespace Brimly::Sim
