// Reading and writing deals and answers; every refusal names the tube or line and the reason.
#include "DealText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Brimly::DealText {

namespace {

using Colvane::Rules::Board;

// Echoed text is cut short, so that one error stays one readable line.
std::string Quote(std::string_view text) {
    // Counted in bytes: 40 are shown whole, 41 become the first 40 and "...".
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kShown)) + "...'";
}

// The next word of `line` from `at` on, which it moves past; empty at the end.
std::string_view NextWord(std::string_view line, std::size_t& at) {
    // Carriage return counts as a blank, so lines with Windows endings read the same.
    const std::size_t start = line.find_first_not_of(" \t\r", std::min(at, line.size()));
    if (start == std::string_view::npos) {
        at = line.size();
        return {};
    }
    // After the last word find_first_of gives npos, the largest size_t, and min turns it into the
    // line's end. Otherwise `at` rests on the blank behind the word, which the next call skips.
    at = std::min(line.find_first_of(" \t\r", start), line.size());
    return line.substr(start, at - start);
}

// The views point into the caller's line, which must outlive them unchanged. A found word has at
// least one character, so an empty one can only mean the end.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    for (std::string_view w; !(w = NextWord(line, at)).empty();) words.push_back(w);
    return words;
}

// "-1" is a number to from_chars, hence the test for value < 0; a number too large for int fails
// through `ec`, and "3a" through `end`.
std::optional<int> Index(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// One tube's layers, or a reason it is not one.
std::optional<std::vector<int>> ParseTube(std::string_view word, std::string& why) {
    std::vector<int> layers;
    // An empty list inside the optional is an empty tube; an empty optional is a failure.
    if (word == "-") return layers;
    std::size_t at = 0;
    while (true) {
        // In "2,0" the first comma is at 1, giving "2"; then none is found, min gives the word's
        // length 3, and the rest, "0", is the last id.
        const std::size_t comma = std::min(word.find(',', at), word.size());
        const std::string_view id = word.substr(at, comma - at);
        const auto colour = Index(id);
        if (!colour) {
            why = Quote(id) + " is not a colour id (a whole number from 0)";
            return std::nullopt;
        }
        layers.push_back(*colour);
        // Because the loop ends only at the word's end, a trailing comma gets one more turn: "2,"
        // yields an empty id, which Index refuses.
        if (comma == word.size()) break;
        at = comma + 1;
    }
    if (static_cast<int>(layers.size()) > Colvane::Rules::kDefaultCapacity) {
        why = "it holds " + std::to_string(layers.size()) + " layers, " +
              std::to_string(Colvane::Rules::kDefaultCapacity) + " at most";
        return std::nullopt;
    }
    return layers;
}

// Splits at the first arrow, so "1>2>3" leaves "2>3" for Index to refuse.
std::optional<Pour> ParsePour(std::string_view word) {
    const std::size_t arrow = word.find('>');
    if (arrow == std::string_view::npos) return std::nullopt;
    const auto from = Index(word.substr(0, arrow));
    const auto to = Index(word.substr(arrow + 1));
    if (!from || !to) return std::nullopt;
    return Pour{*from, *to};
}

// from_chars also reads "inf" and "nan"; isfinite is what refuses them, as nan < 0 is false.
std::optional<double> Milliseconds(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

// A deal is read word by word into its tubes, with no list of words and no second copy of the
// layers: in the level tool's one-deal process the parse's heap lies just before what the
// solve allocates, and a smaller one leaves the solve's answer on a page already written.
std::optional<Board> ParseDeal(std::string_view line, std::string& error) {
    // A first pass only counts, so that too many tubes are refused before one is parsed and the
    // vector is reserved once at its final size.
    std::size_t count = 0;
    for (std::size_t at = 0; !NextWord(line, at).empty();) ++count;
    if (count == 0) {
        error = "no tubes (one line of tubes, e.g. \"0,1,0,1 1,0,1,0 -\")";
        return std::nullopt;
    }
    if (static_cast<int>(count) > kMaxTubes) {
        error = std::to_string(count) + " tubes, " + std::to_string(kMaxTubes) + " at most";
        return std::nullopt;
    }
    std::vector<Colvane::Rules::Tube> tubes;
    tubes.reserve(count);
    std::size_t at = 0;
    for (std::size_t t = 0; t < count; ++t) {
        const std::string_view word = NextWord(line, at);
        std::string why;
        auto layers = ParseTube(word, why);
        if (!layers) {
            error = "tube " + std::to_string(t) + " " + Quote(word) + ": " + why;
            return std::nullopt;
        }
        tubes.emplace_back(std::move(*layers));
    }
    return Board(std::move(tubes));
}

// Each tube writes at least one character, "-" if empty, so `line` is empty only before the first
// tube and no separator goes missing: layers 0, 1 and then an empty tube give "0,1 -".
std::string WriteDeal(const Board& board) {
    std::string line;
    for (const auto& tube : board.Tubes()) {
        if (!line.empty()) line += ' ';
        if (tube.IsEmpty()) line += '-';
        for (std::size_t i = 0; i < tube.Layers().size(); ++i)
            line += (i ? "," : "") + std::to_string(tube.Layers()[i]);
    }
    return line;
}

std::optional<Answer> ParseAnswer(std::istream& in, std::string& error) {
    Answer answer;
    int number = 0;
    int unsolvableLine = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines count too, so the number in a message is the line's place in the whole
        // input.
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        const auto words = Words(line);
        if (words.empty()) continue;
        if (words[0] == "time_ms") {
            const auto ms = words.size() == 2 ? Milliseconds(words[1]) : std::nullopt;
            if (!ms) {
                error = where + Quote(line) + " is not \"time_ms X\" (X ms, a number from 0)";
                return std::nullopt;
            }
            if (answer.timeMs) {
                error = where + "a second time_ms line";
                return std::nullopt;
            }
            answer.timeMs = ms;
            continue;
        }
        // Has to stand alone on its line: in "unsolvable 0>1" the word falls through to the pours
        // and is refused there.
        if (words.size() == 1 && words[0] == "unsolvable") {
            answer.unsolvable = true;
            unsolvableLine = number;
            continue;
        }
        for (const auto word : words) {
            const auto pour = ParsePour(word);
            if (!pour) {
                error = where + Quote(word) + " is not a pour (FROM>TO, tubes counted from 0)";
                return std::nullopt;
            }
            // Tested before adding, so exactly kMaxPours are accepted.
            if (answer.pours.size() == kMaxPours) {
                error = where + "more than " + std::to_string(kMaxPours) + " pours";
                return std::nullopt;
            }
            answer.pours.push_back(*pour);
        }
    }
    // Judged at the end because pours and "unsolvable" may come in either order on separate lines.
    if (answer.unsolvable && !answer.pours.empty()) {
        error = "line " + std::to_string(unsolvableLine) + ": \"unsolvable\" beside pours";
        return std::nullopt;
    }
    return answer;
}

// No pours give an empty line, which ParseAnswer reads back as an answer that is Empty().
std::string WritePours(const std::vector<Pour>& pours) {
    std::string line;
    for (const Pour& p : pours)
        line += (line.empty() ? "" : " ") + std::to_string(p.from) + ">" + std::to_string(p.to);
    return line;
}

}  // namespace Brimly::DealText
