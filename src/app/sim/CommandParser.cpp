// Parsing of `brimly sim` command lines.
#include "app/sim/CommandParser.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Brimly::Sim {

namespace {

// Splits at runs of spaces and tabs, so " tap  3 " gives "tap" and "3". The words are views into
// `line` and are valid only as long as its characters are.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave start equal to i; without the test they would add an
        // empty word and upset the argument counts.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A number read from a word: its value, or why there is none. A well-formed number too large
// for its kind is told apart from a word that is no number, so that the answer says which.
template <class T>
struct Parsed {
    std::optional<T> value;
    // When this is true `value` is empty as well, so callers have to test it before they treat a
    // missing value as "not a number".
    bool outOfRange = false;
};

// Digits only: no sign, no fraction, nothing after.
Parsed<int> ParseIndex(std::string_view text) {
    // from_chars would accept a minus sign for an int, so the first character is tested here and
    // "-1" is no index at all.
    if (text.empty() || text[0] < '0' || text[0] > '9') return {};
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comes before the range test on purpose. from_chars runs over all the digits even when they
    // overflow, so "99999999999" is out of range while "99999999999x" is simply not a number.
    if (end != text.data() + text.size()) return {};
    if (ec == std::errc::result_out_of_range) return {std::nullopt, true};
    if (ec != std::errc()) return {};
    return {value};
}

#if defined(__cpp_lib_to_chars)
std::from_chars_result ReadDouble(std::string_view text, double& value) {
    return std::from_chars(text.data(), text.data() + text.size(), value,
                           std::chars_format::general);
}
#else
// The web build's libc++ reads no floating point with from_chars: strtod then, in the C locale
// that build always has, refusing the hex form from_chars would not read.
std::from_chars_result ReadDouble(std::string_view text, double& value) {
    // strtod needs a terminating zero, and `text` is a slice of a longer line without one.
    const std::string copy(text);
    if (copy.find_first_of("xX") != std::string::npos)
        return {text.data(), std::errc::invalid_argument};
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an older ERANGE would otherwise
    // be taken for this call's.
    errno = 0;
    const double read = std::strtod(copy.c_str(), &end);
    // Carries the stopping place over from the copy to the caller's text: for "1.5x" strtod stops
    // at offset 3, and so does this pointer. ParseNumber compares it with the end of its own view.
    const char* stop = text.data() + (end - copy.c_str());
    if (end == copy.c_str()) return {text.data(), std::errc::invalid_argument};
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}
#endif

// A plain decimal number ("2", "-1.5", "0.25", "1e-1"); no "inf", "nan" or hex.
Parsed<double> ParseNumber(std::string_view text) {
    if (text.empty()) return {};
    // Looks at the character after an optional minus sign, which must be a digit or a point. That
    // keeps out "inf", "nan", "+1" and "--1"; a lone "-" gives the zero character and fails too.
    const char first = text[0] == '-' ? (text.size() > 1 ? text[1] : '\0') : text[0];
    if (!((first >= '0' && first <= '9') || first == '.')) return {};
    double value = 0;
    auto [end, ec] = ReadDouble(text, value);
    // The number must fill the whole word, so "1.5px" is refused and not cut down to 1.5.
    if (end != text.data() + text.size()) return {};
    // Too small to be told from zero reads as zero; too large is out of range. from_chars
    // leaves the value alone then, so strtod (C locale) says which way it went.
    if (ec == std::errc::result_out_of_range) {
        // "1e999" comes back infinite and is reported as out of range, while "1e-999" is taken as
        // 0.
        const double rough = std::strtod(std::string(text).c_str(), nullptr);
        return std::isinf(rough) ? Parsed<double>{std::nullopt, true} : Parsed<double>{0.0};
    }
    if (ec != std::errc() || !std::isfinite(value)) return {};
    return {value};
}

ParsedLine Error(std::string message) {
    ParsedLine out;
    out.status = ParsedLine::Status::Error;
    out.error = std::move(message);
    return out;
}

ParsedLine Ok(Command command) {
    ParsedLine out;
    out.status = ParsedLine::Status::Ok;
    out.command = command;
    return out;
}

// Echoes a word back inside an answer; bytes outside printable ASCII become '?', so the answer
// stays valid JSON whatever the input's encoding.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kMaxEcho = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kMaxEcho; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kMaxEcho) out += "...";
    return out + "\"";
}

}  // namespace

namespace {

struct ButtonEntry {
    Button button;
    std::string_view word;
    std::string_view object;
};

// The one place that ties a button to its command word and its object name. Parsing, both name
// lookups and the list of words in error texts read from it, and the list keeps this order.
constexpr ButtonEntry kButtons[] = {
    {Button::Next, "next", "BtnNext"},
    {Button::Skip, "skip", "BtnSkip"},
    {Button::Reset, "reset", "BtnReset"},
    {Button::Undo, "undo", "BtnUndo"},
    {Button::AddTube, "add-tube", "BtnAddCollection"},
    {Button::Settings, "settings", "BtnSetting"},
    {Button::SettingsClose, "settings-close", "BtnSettingClose"},
    {Button::Sound, "sound", "BtnSound"},
    {Button::Vibrate, "vibrate", "BtnVibrate"},
    {Button::Symbols, "symbols", "BtnSymbols"},
    {Button::Rate, "rate", "BtnRate"},
    {Button::RateLater, "rate-later", "BtnRateLater"},
    {Button::Quit, "quit", "BtnQuit"},
    {Button::CancelQuit, "cancel-quit", "BtnCancelQuit"},
    {Button::AdsMissingClose, "ads-missing-close", "BtnAdsMissingClose"},
    {Button::Hint, "hint", "BtnHint"},
};

const ButtonEntry& Entry(Button button) {
    for (const ButtonEntry& e : kButtons)
        if (e.button == button) return e;
    // A Button without a row would come out as the first entry, so a new value of the enum needs
    // its row in the table.
    return kButtons[0];
}

std::string ButtonWords() {
    std::string out;
    for (const ButtonEntry& e : kButtons) {
        if (!out.empty()) out += ", ";
        out += e.word;
    }
    return out;
}

// Nothing means that the word was neither of the two, which callers must keep apart from false.
std::optional<bool> OnOff(std::string_view word) {
    if (word == "on") return true;
    if (word == "off") return false;
    return std::nullopt;
}

}  // namespace

// The view points into the constant table, so it stays valid for the whole run.
std::string_view CommandParser::ButtonName(Button button) {
    return Entry(button).word;
}

std::string_view CommandParser::ButtonObject(Button button) {
    return Entry(button).object;
}

// Tries the command names one after another, and each branch that matches returns, with either a
// full command or an error. Only the form of the line is judged here: "level 9999" parses whether
// or not such a level exists.
ParsedLine CommandParser::Parse(std::string_view line) {
    // Words splits only at spaces and tabs, so the "\r" of a Windows line ending would stick to
    // the last word and turn "quit" into an unknown command.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    // Words never returns an empty word, so words[0][0] is there to read. A "#" counts only at the
    // start of the first word; later in the line it is an ordinary argument.
    if (words.empty() || words[0][0] == '#') return {};

    const std::string_view name = words[0];
    const std::size_t args = words.size() - 1;
    // Gives nothing when the count fits and a ready error otherwise, so a branch can return it at
    // once. A bare "tap" gets "tap takes one argument (a tube index), got 0 arguments". It must
    // run before words[1] is read.
    auto arity = [&](std::size_t want, std::string_view usage) -> std::optional<ParsedLine> {
        if (args == want) return std::nullopt;
        return Error(std::string(name) + " takes " + std::string(usage) + ", got " +
                     std::to_string(args) + " argument" + (args == 1 ? "" : "s"));
    };

    Command command;
    if (name == "tap" || name == "where") {
        const std::string word(name);
        if (auto bad = arity(1, "one argument (a tube index)")) return *bad;
        auto index = ParseIndex(words[1]);
        if (index.outOfRange)
            return Error(word + ": " + Quoted(words[1]) +
                         " is out of range (no level has that many tubes)");
        if (!index.value) return Error(word + ": " + Quoted(words[1]) + " is not a tube index");
        command.kind = name == "tap" ? CommandKind::Tap : CommandKind::Where;
        command.index = *index.value;
        return Ok(command);
    }
    if (name == "tapxy") {
        if (auto bad = arity(2, "two arguments (x and y in pixels)")) return *bad;
        const auto x = ParseNumber(words[1]);
        const auto y = ParseNumber(words[2]);
        // A word that is no number is reported first, each axis on its own. What is left after
        // these two tests either has a value or is out of range.
        if (!x.value && !x.outOfRange)
            return Error("tapxy: " + Quoted(words[1]) + " is not a number");
        if (!y.value && !y.outOfRange)
            return Error("tapxy: " + Quoted(words[2]) + " is not a number");
        // The two outOfRange tests stand first because `value` is empty in that case; the short
        // circuit keeps it from being dereferenced. abs applies the limit on the negative side as
        // well.
        if (x.outOfRange || y.outOfRange || std::abs(*x.value) > kMaxCoordinate ||
            std::abs(*y.value) > kMaxCoordinate)
            return Error("tapxy: coordinates beyond 1000000 pixels");
        command.kind = CommandKind::TapXY;
        command.x = *x.value;
        command.y = *y.value;
        return Ok(command);
    }
    if (name == "wait") {
        if (auto bad = arity(1, "one argument (seconds)")) return *bad;
        const auto seconds = ParseNumber(words[1]);
        if (seconds.outOfRange)
            return Error("wait: " + Quoted(words[1]) + " is out of range (at most 3600 seconds)");
        // Zero passes, so "wait 0" is a valid command.
        if (!seconds.value || *seconds.value < 0)
            return Error("wait: " + Quoted(words[1]) + " is not a number of seconds >= 0");
        if (*seconds.value > kMaxWaitSeconds) return Error("wait: at most 3600 seconds at a time");
        command.kind = CommandKind::Wait;
        command.seconds = *seconds.value;
        return Ok(command);
    }
    if (name == "press") {
        if (auto bad = arity(1, "one argument (a button: " + ButtonWords() + ")")) return *bad;
        // The word must match a row exactly, upper and lower case included.
        for (const ButtonEntry& e : kButtons) {
            if (words[1] == e.word) {
                command.kind = CommandKind::Press;
                command.button = e.button;
                return Ok(command);
            }
        }
        return Error("press: unknown button " + Quoted(words[1]) + " (" + ButtonWords() + ")");
    }
    if (name == "level") {
        if (auto bad = arity(1, "one argument (a level index, from 0)")) return *bad;
        auto index = ParseIndex(words[1]);
        if (index.outOfRange)
            return Error("level: " + Quoted(words[1]) +
                         " is out of range (no table has that many levels)");
        if (!index.value)
            return Error("level: " + Quoted(words[1]) + " is not a level index (0 or more)");
        command.kind = CommandKind::Level;
        command.index = *index.value;
        return Ok(command);
    }
    if (name == "ads") {
        constexpr const char* kAdsUsage =
            "ads video on|off, ads interstitial on|off, ads auto on|off, ads finish, ads close";
        // The number of words depends on the action, so `arity` is not used here. This test is
        // what makes reading words[1] below valid.
        if (args == 0) return Error(std::string("ads takes what to do: ") + kAdsUsage);
        struct Switch {
            std::string_view word;
            AdsAction action;
        };
        for (const Switch& sw :
             {Switch{"video", AdsAction::Video}, Switch{"interstitial", AdsAction::Interstitial},
              Switch{"auto", AdsAction::Auto}}) {
            if (words[1] != sw.word) continue;
            // A missing word, an extra word and anything but on or off all end up as nothing, so
            // "ads video" and "ads video on now" get the same answer.
            const auto on = args == 2 ? OnOff(words[2]) : std::nullopt;
            if (!on) return Error("ads " + std::string(sw.word) + " takes on or off");
            command.kind = CommandKind::Ads;
            command.ads = sw.action;
            command.on = *on;
            return Ok(command);
        }
        for (const Switch& sw :
             {Switch{"finish", AdsAction::Finish}, Switch{"close", AdsAction::Close}}) {
            if (words[1] != sw.word) continue;
            if (args != 1) return Error("ads " + std::string(sw.word) + " takes no more words");
            command.kind = CommandKind::Ads;
            command.ads = sw.action;
            return Ok(command);
        }
        return Error("ads: unknown " + Quoted(words[1]) + " (" + kAdsUsage + ")");
    }
    if (name == "social") {
        // The count is tested first, since words[1] and words[2] exist only when it is 2.
        const auto on = args == 2 && words[1] == "cover" ? OnOff(words[2]) : std::nullopt;
        if (!on) return Error("social takes cover on or cover off");
        command.kind = CommandKind::Social;
        command.on = *on;
        return Ok(command);
    }
    if (name == "shot") {
        if (args > 1)
            return Error("shot takes at most one argument (a PNG file), got " +
                         std::to_string(args) + " arguments");
        command.kind = CommandKind::Shot;
        // Without an argument the path keeps its default. A file name with a space in it arrives
        // as two words and is refused above.
        if (args == 1) command.path = std::string(words[1]);
        return Ok(command);
    }
    struct Plain {
        std::string_view name;
        CommandKind kind;
    };
    // The commands that are a single word. Adding another needs a row here and its name in the
    // list at the end, which is written by hand.
    for (const Plain& p :
         {Plain{"settle", CommandKind::Settle}, Plain{"state", CommandKind::State},
          Plain{"back", CommandKind::Back}, Plain{"pause", CommandKind::Pause},
          Plain{"resume", CommandKind::Resume}, Plain{"events", CommandKind::Events},
          Plain{"notifications", CommandKind::Notifications}, Plain{"quit", CommandKind::Quit},
          Plain{"hint", CommandKind::Hint}}) {
        if (name != p.name) continue;
        if (auto bad = arity(0, "no arguments")) return *bad;
        command.kind = p.kind;
        return Ok(command);
    }
    return Error(
        "unknown command " + Quoted(name) +
        " (tap, tapxy, wait, settle, press, back, level, ads, social, pause, resume, events, "
        "notifications, state, shot, hint, where, quit)");
}

}  // namespace Brimly::Sim
