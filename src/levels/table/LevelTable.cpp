// Reading and writing the level table text.
#include "levels/table/LevelTable.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "rules/Board.h"

namespace {

constexpr std::string_view kPrefix = "Level table: ";

// Where a known key's value goes; null for keys that name no field.
int32_t* FieldFor(LevelData& row, const std::string& key) {
    if (key == "Level") return &row.Level;
    if (key == "total_pipe") return &row.total_pipe;
    if (key == "fewest_pours") return &row.fewest_pours;
    // pipe_T_L with T in 1..13 and L in 1..4, written without leading zeros.
    if (key.size() < 8 || key.compare(0, 5, "pipe_") != 0) return nullptr;
    const auto underscore = key.find('_', 5);
    if (underscore == std::string::npos || underscore + 2 != key.size()) return nullptr;
    const std::string slotText = key.substr(5, underscore - 5);
    const char layerChar = key[underscore + 1];
    if (slotText.empty() || slotText.size() > 2 || slotText[0] == '0') return nullptr;
    if (!std::all_of(slotText.begin(), slotText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    const int slot = std::stoi(slotText);
    const int layer = layerChar - '0';
    if (slot < 1 || slot > LevelData::kSlots || layer < 1 || layer > LevelData::kLayers)
        return nullptr;
    return &row.pipe[slot - 1][layer - 1];
}

// pipe_<digits>_<digits>: a layer key, whether or not the format has that slot and layer.
bool LooksLikeLayer(const std::string& key) {
    if (key.compare(0, 5, "pipe_") != 0) return false;
    const auto underscore = key.find('_', 5);
    if (underscore == std::string::npos || underscore == 5 || underscore + 1 == key.size())
        return false;
    const auto digits = [](char c) { return c >= '0' && c <= '9'; };
    return std::all_of(key.begin() + 5, key.begin() + static_cast<long>(underscore), digits) &&
           std::all_of(key.begin() + static_cast<long>(underscore) + 1, key.end(), digits);
}

std::string Shorten(std::string text) {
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
    bool number_integer(number_integer_t value) override {
        const bool fits = value >= std::numeric_limits<int32_t>::min() &&
                          value <= std::numeric_limits<int32_t>::max();
        const int32_t v = fits ? static_cast<int32_t>(value) : 0;
        return Scalar(fits ? &v : nullptr, std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        const bool fits = value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        const int32_t v = fits ? static_cast<int32_t>(value) : 0;
        return Scalar(fits ? &v : nullptr, std::to_string(value));
    }
    bool number_float(number_float_t, const string_t& text) override {
        return Scalar(nullptr, text);
    }
    bool string(string_t& value) override {
        // Only the start is ever quoted; a huge text under an ignored key is not copied.
        if (depth_ > 2 || (depth_ == 2 && field_ == nullptr)) return true;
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
            field_ = FieldFor(rows.back(), name);
            if (!field_ && ignored && LooksLikeLayer(name))
                ignored->push_back("row " + std::to_string(rows.size()) + ": key \"" +
                                   Shorten(name) +
                                   "\" is beyond the 13 tubes of 4 layers a row holds; it is "
                                   "ignored");
        }
        return true;
    }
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
        if (depth_ == 0) return Fail("not a JSON array of rows (found " + Kind(shown) + ")");
        if (depth_ == 1) return FailRow(Kind(shown));
        if (depth_ > 2 || field_ == nullptr || shown == "null") return true;
        if (number == nullptr) return FailValue(Shorten(shown));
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

    bool Fail(const std::string& what) {
        error = std::string(kPrefix) + what;
        return false;
    }
    bool FailRow(const std::string& found) {
        return Fail("row " + std::to_string(rows.size() + 1) + " is not an object (found " + found +
                    ")");
    }
    bool FailValue(const std::string& shown, bool notInteger = true) {
        return Fail("row " + std::to_string(rows.size()) + ", key \"" + key_ + "\": " + shown +
                    (notInteger ? " is neither a 32-bit integer nor null" : ""));
    }

    int depth_ = 0;
    std::string key_;
    int32_t* field_ = nullptr;
};

}  // namespace

std::optional<std::vector<LevelData>> LevelTable::LoadLevelData(std::string_view text,
                                                                std::string& error,
                                                                std::vector<std::string>* ignored) {
    RowReader reader;
    reader.ignored = ignored;
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    if (!ok) {
        error = reader.error;
        return std::nullopt;
    }
    return std::move(reader.rows);
}

std::vector<LevelDataSave> LevelTable::LoadLevelDataSave(const std::vector<LevelData>& lvs) {
    std::vector<LevelDataSave> levels;
    levels.reserve(lvs.size());
    for (const LevelData& row : lvs) {
        LevelDataSave level;
        if (row.total_pipe < 1) continue;
        for (const auto& slot : row.pipe) LoadColorCofig(level, slot[0], slot[1], slot[2], slot[3]);
        const auto filled = static_cast<int32_t>(level.colorConfigs.size());
        if (row.total_pipe > filled) level.colorConfigs.resize(row.total_pipe);
        level.fewestPours = row.fewest_pours >= 0 ? row.fewest_pours : -1;
        levels.push_back(std::move(level));
    }
    return levels;
}

void LevelTable::LoadColorCofig(LevelDataSave& lvData, int32_t color1, int32_t color2,
                                int32_t color3, int32_t color4) {
    LevelDataSave::ColorConfig tube;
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
    for (const ColourCountFault& f : ColourCountFaults(levels))
        lines.push_back("Level " + std::to_string(f.level + 1) + ", Color " + std::to_string(f.id) +
                        (f.count > kColorCount ? " Thừa màu!" : " Thiếu màu!"));
    return lines;
}

std::string LevelTable::Write(const std::vector<LevelDataSave>& levels) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& tubes = levels[i].colorConfigs;
        if (tubes.empty()) throw std::invalid_argument("Write: a level needs at least one tube");
        std::string row = "{\"Level\":" + std::to_string(i + 1) +
                          ",\"total_pipe\":" + std::to_string(tubes.size());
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
                if (tube.colorids[layer] < 0)
                    throw std::invalid_argument("Write: negative colour id");
                row += ",\"" + LevelData::PipeKey(slot, static_cast<int>(layer) + 1) +
                       "\":" + std::to_string(tube.colorids[layer]);
            }
        }
        if (levels[i].fewestPours >= 0)
            row += ",\"fewest_pours\":" + std::to_string(levels[i].fewestPours);
        row += '}';
        out += row;
        out += i + 1 < levels.size() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}
