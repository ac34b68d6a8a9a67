// The line protocol of `brimly sim`: one command per line, turned into a Command value or into
// the reason it is not one. Parsing touches nothing, so a bad line can change nothing.
#pragma once

#include <string>
#include <string_view>

namespace Brimly::Sim {

enum class CommandKind {
    Tap,
    TapXY,
    Wait,
    Settle,
    Press,
    Back,
    Ads,
    Social,
    Pause,
    Resume,
    Events,
    Notifications,
    Level,
    State,
    Shot,
    Quit,
    Hint,
    Where
};

// The screen's buttons that `press` reaches, each a scene object of its own name.
enum class Button {
    Next,
    Skip,
    Reset,
    Undo,
    AddTube,
    Settings,
    SettingsClose,
    Sound,
    Vibrate,
    Symbols,
    Rate,
    RateLater,
    Quit,
    CancelQuit,
    AdsMissingClose,
    Hint
};

// What an `ads` line does to the house ad network.
enum class AdsAction { Video, Interstitial, Finish, Close, Auto };

struct Command {
    CommandKind kind = CommandKind::State;
    int index = 0;        // tap, where: the tube's index in the controller's list; level: the level
    double x = 0, y = 0;  // tapxy: screen pixels, origin bottom left
    double seconds = 0;   // wait: game time
    Button button = Button::Next;
    AdsAction ads = AdsAction::Finish;
    bool on = false;     // ads video / interstitial / auto, social cover: the switch's new position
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

    // The word `press` takes ("next", "add-tube", "settings-close"...).
    static std::string_view ButtonName(Button button);
    // The scene object the button is ("BtnNext", "BtnAddCollection"...).
    static std::string_view ButtonObject(Button button);
};

}  // namespace Brimly::Sim
