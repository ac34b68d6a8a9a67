// The line protocol of `brimly sim`: one command per line, turned into a Command value or into
// the reason it is not one. Parsing touches nothing, so a bad line can change nothing.
#pragma once

#include <string>
#include <string_view>

namespace Brimly::Sim {

enum class CommandKind { Tap, TapXY, Wait, Settle, Press, State, Shot, Where, Quit };

// The screen's buttons that `press` reaches.
enum class Button { Next, Reset, Undo, AddTube };

struct Command {
    CommandKind kind = CommandKind::State;
    int index = 0;        // tap, where: the tube's index in the controller's list
    double x = 0, y = 0;  // tapxy: screen pixels, origin bottom left
    double seconds = 0;   // wait: game time
    Button button = Button::Next;
    std::string path{};  // shot: the file to write, empty for the next numbered one
};

struct ParsedLine {
    enum class Status { Skip, Ok, Error };
    Status status = Status::Skip;
    Command command;
    std::string error;  // for Error: what is wrong, without the line number
};

class CommandParser {
  public:
    // The longest `wait` accepted; longer ones are refused rather than left to run for hours.
    static constexpr double kMaxWaitSeconds = 3600.0;
    // Screen coordinates beyond this are refused as typing errors.
    static constexpr double kMaxCoordinate = 1e6;

    // Blank lines and lines whose first non-blank character is '#' are skipped. Words are
    // separated by spaces or tabs; a trailing carriage return is ignored.
    static ParsedLine Parse(std::string_view line);

    // "next", "reset", "undo", "add-tube".
    static std::string_view ButtonName(Button button);
};

}  // namespace Brimly::Sim
