// Reading and writing the level table text.
#include "levels/table/LevelTable.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "rules/Board.h"

namespace {

constexpr std::string_view kPrefix = "Level table: ";

// Where a known key's value goes; null for keys that name no field. pipe_T_L with T in 1..13
// and L in 1..4, written without leading zeros.
int32_t* FieldFor(LevelData& row, std::string_view key) {
    if (key == "Level") return &row.Level;
    if (key == "total_pipe") return &row.total_pipe;
    if (key == "fewest_pours") return &row.fewest_pours;
    // The shortest field name, "pipe_1_1", has 8 characters and the longest, "pipe_13_4", has 9,
    // so the reads at index 5 below stay inside the key.
    if (key.size() < 8 || key.size() > 9 || key.substr(0, 5) != "pipe_") return nullptr;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    int slot = 0;
    std::size_t at = 5;
    if (!digit(key[at]) || key[at] == '0') return nullptr;
    while (at < key.size() && digit(key[at])) slot = slot * 10 + (key[at++] - '0');
    // Here `at` is just past the slot's digits, and exactly an underscore and one digit may
    // follow. For "pipe_3_2", at is 6 and the size is 8. The size test must come before key[at],
    // because the digits can run to the end of the key, as in "pipe_1234".
    if (at - 5 > 2 || at + 2 != key.size() || key[at] != '_' || !digit(key[at + 1])) return nullptr;
    const int layer = key[at + 1] - '0';
    if (slot < 1 || slot > LevelData::kSlots || layer < 1 || layer > LevelData::kLayers)
        return nullptr;
    // The key counts from 1 and the array from 0: "pipe_3_2" becomes pipe[2][1].
    return &row.pipe[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(layer - 1)];
}

// pipe_<digits>_<digits>: a layer key, whether or not the format has that slot and layer.
bool LooksLikeLayer(const std::string& key) {
    if (key.compare(0, 5, "pipe_") != 0) return false;
    const auto underscore = key.find('_', 5);
    // Both numbers need at least one digit: "pipe__1" and "pipe_3_" are refused here.
    if (underscore == std::string::npos || underscore == 5 || underscore + 1 == key.size())
        return false;
    const auto digits = [](char c) { return c >= '0' && c <= '9'; };
    // The second range runs to the end of the key, so a further underscore, as in "pipe_1_2_3",
    // fails the digit test.
    return std::all_of(key.begin() + 5, key.begin() + static_cast<long>(underscore), digits) &&
           std::all_of(key.begin() + static_cast<long>(underscore) + 1, key.end(), digits);
}

std::string Shorten(std::string text) {
    // 37 characters and three dots keep the result within 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Reads the rows straight from the parser's events, without building a document: the table is
// the biggest text the game reads at start-up.
class RowReader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::vector<LevelData> rows;
    std::string error;
    std::vector<std::string>* ignored = nullptr;

    bool null() override { return Scalar(nullptr, "null"); }
    bool boolean(bool value) override { return Scalar(nullptr, value ? "true" : "false"); }
    // The parser sends negative integers here and the others to number_unsigned, so both need a
    // range test before narrowing.
    bool number_integer(number_integer_t value) override {
        const bool fits = value >= std::numeric_limits<int32_t>::min() &&
                          value <= std::numeric_limits<int32_t>::max();
        const int32_t v = fits ? static_cast<int32_t>(value) : 0;
        // A null pointer tells Scalar that the value does not fit. The pointer is to a local, so
        // Scalar must copy the number and not keep the address.
        return Scalar(fits ? &v : nullptr, std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        const bool fits = value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        const int32_t v = fits ? static_cast<int32_t>(value) : 0;
        return Scalar(fits ? &v : nullptr, std::to_string(value));
    }
    // A number with a fraction or exponent counts as no integer even when its value is whole, so
    // 2.0 in a known field is an error.
    bool number_float(number_float_t, const string_t& text) override {
        return Scalar(nullptr, text);
    }
    bool string(string_t& value) override {
        // Only the start is ever quoted; a huge text under an ignored key is not copied.
        if (depth_ > 2 || (depth_ == 2 && field_ == nullptr)) return true;
        // The dump adds quotes, which lets Scalar and Kind tell the string "null" from a real
        // null. 48 bytes is more than Shorten keeps, so a cut text still ends in dots. The cut can
        // split a UTF-8 character, and the replace handler keeps dump from throwing on that.
        return Scalar(nullptr, nlohmann::json(value.substr(0, 48))
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    bool binary(binary_t&) override { return Scalar(nullptr, "binary"); }

    bool start_object(std::size_t) override {
        if (depth_ == 0) return Fail("not a JSON array of rows (found object)");
        if (depth_ == 1) {
            rows.emplace_back();
        } else if (depth_ == 2 && field_ != nullptr) {
            return FailValue("an object");
        }
        // An object under an unknown key takes the depth to 3 or more, where keys and values are
        // passed over until the matching end brings it back to 2.
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ == 2) {
            key_ = name;
            // Set anew for each key of a row, before its value arrives. This also replaces a
            // pointer left from an earlier row, which may have moved when `rows` grew.
            field_ = FieldFor(rows.back(), name);
            if (!field_ && ignored && LooksLikeLayer(name))
                ignored->push_back("row " + std::to_string(rows.size()) + ": key \"" +
                                   Shorten(name) +
                                   "\" is beyond the 13 tubes of 4 layers a row holds; it is "
                                   "ignored");
        }
        return true;
    }
    // At depth 0 this is the table's own array, which takes the depth to 1. An array under an
    // unknown key only deepens the part being skipped.
    bool start_array(std::size_t) override {
        if (depth_ == 1) return FailRow("array");
        if (depth_ == 2 && field_ != nullptr) return FailValue("an array");
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        return Fail("not valid JSON (error at byte " + std::to_string(position) + ")");
    }

  private:
    // A scalar: the whole text, a row, or the value of a key (`number` set when it is a 32-bit
    // integer; `shown` is how the message quotes it).
    bool Scalar(const int32_t* number, const std::string& shown) {
        // The order of these tests matters: rows.back() further down is valid only inside a row,
        // and a null leaves the field as it was, which for a layer is -1 unless an earlier
        // duplicate key set it.
        if (depth_ == 0) return Fail("not a JSON array of rows (found " + Kind(shown) + ")");
        if (depth_ == 1) return FailRow(Kind(shown));
        if (depth_ > 2 || field_ == nullptr || shown == "null") return true;
        if (number == nullptr) return FailValue(Shorten(shown));
        // Only the upper bound is an error: 16 stops the reading, while 0 or a negative count is
        // stored and LoadLevelDataSave later skips the row. ShapeReader::Value applies the same
        // limit, and the two must stay equal.
        if (field_ == &rows.back().total_pipe && *number > LevelTable::kMaxTubes)
            return FailValue(std::to_string(*number) + " tubes do not fit the playfield's " +
                                 std::to_string(LevelTable::kMaxTubes) + " slots",
                             false);
        *field_ = *number;
        return true;
    }

    static std::string Kind(const std::string& shown) {
        if (shown == "null") return "null";
        if (shown == "true" || shown == "false") return "boolean";
        if (shown == "binary") return "binary";
        if (!shown.empty() && shown[0] == '"') return "string";
        return "number";
    }

    // Returning false makes the parser stop, so the first error is the one reported.
    bool Fail(const std::string& what) {
        error = std::string(kPrefix) + what;
        return false;
    }
    bool FailRow(const std::string& found) {
        // The faulty element was never added to `rows`, so its number from 1 is size() + 1.
        // FailValue speaks of the row already added last and uses size() as it is.
        return Fail("row " + std::to_string(rows.size() + 1) + " is not an object (found " + found +
                    ")");
    }
    bool FailValue(const std::string& shown, bool notInteger = true) {
        return Fail("row " + std::to_string(rows.size()) + ", key \"" + key_ + "\": " + shown +
                    (notInteger ? " is neither a 32-bit integer nor null" : ""));
    }

    // 0 is outside the table, 1 inside its array, 2 inside a row, and more inside a value that is
    // being ignored.
    int depth_ = 0;
    std::string key_;
    // Points into rows.back(), or is null when the current key names no field.
    int32_t* field_ = nullptr;
};

// A reader for the table's own shape: an array of flat rows whose keys are plain ASCII and whose
// values are integers or null. It gives up (nothing) on anything else (a string or a fraction as
// a value, nesting, an escape, a value a field cannot take, text that is not JSON), and the
// general reader above then reads the text, with the error line it gives.
class ShapeReader {
  public:
    // Only pointers are kept, so the text must outlive the reader.
    explicit ShapeReader(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    // On giving up, the rows read so far are dropped, but lines already put into `ignored` stay
    // there; LoadLevelData passes a list of its own for that reason.
    std::optional<std::vector<LevelData>> Read(std::vector<std::string>* ignored) {
        std::vector<LevelData> rows;
        Space();
        if (!Take('[')) return std::nullopt;
        Space();
        if (!Take(']')) {
            for (;;) {
                if (!Row(rows, ignored)) return std::nullopt;
                Space();
                if (Take(']')) break;
                // After a comma the loop asks for another row, so a trailing comma as in "[{},]"
                // makes the reader give up.
                if (!Take(',')) return std::nullopt;
                Space();
            }
        }
        Space();
        // Anything but white space after the closing bracket is left to the general reader.
        if (p_ != end_) return std::nullopt;
        return rows;
    }

  private:
    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    bool Row(std::vector<LevelData>& rows, std::vector<std::string>* ignored) {
        if (!Take('{')) return false;
        // The reference holds for the whole row, since `rows` grows again only when the next row
        // starts.
        LevelData& row = rows.emplace_back();
        Space();
        if (Take('}')) return true;
        for (;;) {
            std::string_view key;
            if (!Key(key)) return false;
            Space();
            if (!Take(':')) return false;
            Space();
            int32_t* field = FieldFor(row, key);
            if (!field && ignored && LooksLikeLayer(std::string(key)))
                ignored->push_back(
                    "row " + std::to_string(rows.size()) + ": key \"" + Shorten(std::string(key)) +
                    "\" is beyond the 13 tubes of 4 layers a row holds; it is ignored");
            // The value of an unknown key is checked too, with a null field, because the position
            // has to move past it.
            if (!Value(row, field)) return false;
            Space();
            if (Take('}')) return true;
            if (!Take(',')) return false;
            Space();
        }
    }

    bool Key(std::string_view& key) {
        if (!Take('"')) return false;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"') {
            const auto c = static_cast<unsigned char>(*p_);
            // With no escapes and no bytes above ASCII, the raw bytes between the quotes are the
            // key itself, so it can be a view into the text without a copy or a UTF-8 check.
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++p_;
        }
        if (p_ == end_) return false;
        key = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
    }

    // An integer of JSON's grammar that fits 32 bits, or null (which leaves the field alone).
    bool Value(LevelData& row, int32_t* field) {
        // Nothing is checked after the four letters: in "nullx" the caller finds neither a comma
        // nor a brace and gives up.
        if (end_ - p_ >= 4 && std::string_view(p_, 4) == "null") {
            p_ += 4;
            return true;
        }
        const bool negative = Take('-');
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
        // JSON allows no leading zero, so "01" is refused while a lone 0 passes.
        if (*p_ == '0' && p_ + 1 != end_ && p_[1] >= '0' && p_[1] <= '9') return false;
        int64_t value = 0;
        int digits = 0;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            // Ten digits are enough for 2147483647, and the largest ten-digit number, 9999999999,
            // still fits int64_t, so the sum cannot overflow.
            if (++digits > 10) return false;
            value = value * 10 + (*p_++ - '0');
        }
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
        if (negative) value = -value;
        // Tested after the sign is applied, so -2147483648 passes and 2147483648 does not. A
        // number out of range is refused even under an unknown key, where the general reader then
        // accepts it.
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max())
            return false;
        if (!field) return true;
        if (field == &row.total_pipe && value > LevelTable::kMaxTubes) return false;
        *field = static_cast<int32_t>(value);
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

namespace {
std::atomic<std::uint64_t> readings{0};
}  // namespace

std::uint64_t LevelTable::Readings() {
    return readings.load();
}

std::shared_ptr<const std::vector<LevelData>> LevelTable::LoadLevelDataOnce(std::string_view text,
                                                                            std::string& error) {
    // The mutex guards the statics below and stays locked during the reading, so a second thread
    // asking for the same text waits and then shares the result.
    static std::mutex mutex;
    static std::string lastText;
    static std::shared_ptr<const std::vector<LevelData>> lastRows;
    static std::string lastError;
    static bool read = false;
    const std::lock_guard<std::mutex> lock(mutex);
    // Without `read`, an empty text on the first call would equal the initial lastText and be
    // answered without ever being read.
    if (!read || text != lastText) {
        read = true;
        lastText.assign(text);
        auto rows = LoadLevelData(text, lastError);
        // A failure is remembered as null rows beside lastError, so a bad text is not read twice
        // either.
        lastRows =
            rows ? std::make_shared<const std::vector<LevelData>>(std::move(*rows)) : nullptr;
    }
    if (!lastRows) error = lastError;
    // Callers share ownership, so their rows stay valid after another text replaces the remembered
    // one.
    return lastRows;
}

std::optional<std::vector<LevelData>> LevelTable::LoadLevelData(std::string_view text,
                                                                std::string& error,
                                                                std::vector<std::string>* ignored) {
    // Counts failed readings too, and counts one even when both readers go over the text.
    ++readings;
    // Collected apart because the first reader may note some keys and then give up, and the second
    // would note the same keys again.
    std::vector<std::string> shapeIgnored;
    if (auto rows = ShapeReader(text).Read(ignored ? &shapeIgnored : nullptr)) {
        if (ignored) ignored->insert(ignored->end(), shapeIgnored.begin(), shapeIgnored.end());
        return rows;
    }
    RowReader reader;
    reader.ignored = ignored;
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    if (!ok) {
        error = reader.error;
        return std::nullopt;
    }
    // The rows are a member of a local object, so without the move they would be copied.
    return std::move(reader.rows);
}

std::vector<LevelDataSave> LevelTable::LoadLevelDataSave(const std::vector<LevelData>& lvs) {
    std::vector<LevelDataSave> levels;
    levels.reserve(lvs.size());
    for (const LevelData& row : lvs) {
        LevelDataSave level;
        // A skipped row leaves no gap, so a level's index can differ from its row's index in the
        // table.
        if (row.total_pipe < 1) continue;
        level.colorConfigs.reserve(static_cast<std::size_t>(row.total_pipe));
        // All 13 slots are looked at whatever total_pipe says, so filled tubes beyond that count
        // are kept.
        for (const auto& slot : row.pipe) LoadColorCofig(level, slot[0], slot[1], slot[2], slot[3]);
        const auto filled = static_cast<int32_t>(level.colorConfigs.size());
        // The rest of the count becomes empty tubes at the end: total_pipe 5 with three filled
        // slots gives two of them. An empty slot between filled ones does not keep its place.
        if (row.total_pipe > filled) level.colorConfigs.resize(row.total_pipe);
        level.fewestPours = row.fewest_pours >= 0 ? row.fewest_pours : -1;
        levels.push_back(std::move(level));
    }
    return levels;
}

void LevelTable::LoadColorCofig(LevelDataSave& lvData, int32_t color1, int32_t color2,
                                int32_t color3, int32_t color4) {
    const int filled = (color1 >= 0) + (color2 >= 0) + (color3 >= 0) + (color4 >= 0);
    if (filled == 0) return;
    LevelDataSave::ColorConfig tube;
    tube.colorids.reserve(static_cast<std::size_t>(filled));
    // Gaps close up: the layers 2, -1, 5, -1 give the tube 2, 5.
    for (int32_t id : {color1, color2, color3, color4})
        if (id >= 0) tube.colorids.push_back(id);
    if (!tube.colorids.empty()) lvData.colorConfigs.push_back(std::move(tube));
}

std::optional<std::vector<LevelDataSave>> LevelTable::Load(std::string_view text,
                                                           std::string& error) {
    auto rows = LoadLevelData(text, error);
    if (!rows) return std::nullopt;
    return LoadLevelDataSave(*rows);
}

std::vector<LevelTable::ColourCountFault> LevelTable::ColourCountFaults(
    const std::vector<LevelDataSave>& levels) {
    std::vector<ColourCountFault> faults;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (const Colvane::Rules::ColorCount& c :
             Colvane::Rules::ColorCounts(levels[i].ColorLists()))
            if (c.count != kColorCount) faults.push_back({i, c.color, c.count});
    }
    return faults;
}

std::vector<std::string> LevelTable::LevelCheckBug(const std::vector<LevelDataSave>& levels) {
    std::vector<std::string> lines;
    // The number shown is the level's place in `levels` from 1, not the row's Level field. Equal
    // counts never get here, so the choice below is only between too many and too few: 5 gives the
    // first text, 3 the second.
    for (const ColourCountFault& f : ColourCountFaults(levels))
        lines.push_back("Level " + std::to_string(f.level + 1) + ", Color " + std::to_string(f.id) +
                        (f.count > kColorCount ? " Thừa màu!" : " Thiếu màu!"));
    return lines;
}

std::string LevelTable::Write(const std::vector<LevelDataSave>& levels) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& tubes = levels[i].colorConfigs;
        // It would be written with total_pipe 0, and the loader would skip that row and shift the
        // levels after it.
        if (tubes.empty()) throw std::invalid_argument("Write: a level needs at least one tube");
        std::string row = "{\"Level\":" + std::to_string(i + 1) +
                          ",\"total_pipe\":" + std::to_string(tubes.size());
        // Empty tubes are written only through total_pipe, and loading puts them last, so one
        // standing before a filled tube would come back in another place.
        bool seenEmpty = false;
        int slot = 0;
        for (const auto& tube : tubes) {
            if (tube.colorids.empty()) {
                seenEmpty = true;
                continue;
            }
            if (seenEmpty)
                throw std::invalid_argument("Write: empty tubes must come after filled ones");
            if (++slot > LevelData::kSlots)
                throw std::invalid_argument("Write: more than 13 filled tubes");
            if (tube.colorids.size() > static_cast<std::size_t>(LevelData::kLayers))
                throw std::invalid_argument("Write: more than four layers in a tube");
            for (std::size_t layer = 0; layer < tube.colorids.size(); ++layer) {
                // In the table a negative value means no layer, so loading would drop it without
                // notice.
                if (tube.colorids[layer] < 0)
                    throw std::invalid_argument("Write: negative colour id");
                row += ",\"" + LevelData::PipeKey(slot, static_cast<int>(layer) + 1) +
                       "\":" + std::to_string(tube.colorids[layer]);
            }
        }
        // An unknown count is left out and comes back as the default -1.
        if (levels[i].fewestPours >= 0)
            row += ",\"fewest_pours\":" + std::to_string(levels[i].fewestPours);
        row += '}';
        out += row;
        out += i + 1 < levels.size() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}
