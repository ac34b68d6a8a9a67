// The level tool's findings about a table beyond what the game's own check reports.
#include "levels/table/LevelAudit.h"

#include <algorithm>
#include <stdexcept>

#include "levels/table/LevelTable.h"
#include "rules/Board.h"

namespace {

// Takes a zero-based index and prints it from 1, so index 0 reads "row 1".
std::string RowName(std::size_t index) {
    return "row " + std::to_string(index + 1);
}

std::string LevelName(std::size_t index) {
    return "Level " + std::to_string(index + 1);
}

// Walks one slot from the bottom layer up, remembering whether an empty layer has been passed.
// With layers 3, -1, 5, -2 it adds two lines: the gap under the 5, and the -2 at layer 4, which is
// empty but has nothing above it.
void SlotFaults(std::size_t r, int slot, const std::array<int32_t, LevelData::kLayers>& layers,
                std::vector<std::string>& lines) {
    bool hole = false;
    bool gapReported = false;
    for (int layer = 0; layer < LevelData::kLayers; ++layer) {
        const int32_t v = layers[static_cast<std::size_t>(layer)];
        if (v < -1)
            lines.push_back(RowName(r) + ", key \"" + LevelData::PipeKey(slot, layer + 1) +
                            "\": colour id " + std::to_string(v) +
                            " (only -1 means no liquid; the layer is read as empty)");
        // Any negative value counts as empty here, so a -2 below a filled layer is reported both
        // as an odd id and as a gap.
        if (v < 0) {
            hole = true;
        } else if (hole && !gapReported) {
            // One line per slot is enough: -1, 2, -1, 4 has two gaps but is reported once.
            gapReported = true;
            lines.push_back(RowName(r) + ", tube slot " + std::to_string(slot) +
                            ": a layer without liquid below a filled one; the layers above "
                            "move down");
        }
    }
}

bool Sorted(const LevelDataSave& level) {
    try {
        return Colvane::Rules::Board::FromColorLists(level.ColorLists()).IsWon();
    } catch (const std::invalid_argument&) {
        return false;  // a board the rules cannot hold is no sorted one
    }
}

}  // namespace

std::vector<std::string> LevelAudit::Rows(const std::vector<LevelData>& rows) {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const LevelData& row = rows[r];
        // A missing total_pipe keeps the field's default of 0, so the two cases cannot be told
        // apart and share one wording.
        if (row.total_pipe < 1)
            lines.push_back(RowName(r) + ": total_pipe " +
                            (row.total_pipe == 0 ? std::string("is 0 or missing")
                                                 : "is " + std::to_string(row.total_pipe)) +
                            ", so the row gives no level and the rows after it move up");
        // All slots are checked whatever total_pipe says. Unwritten ones hold -1 throughout and
        // add no line.
        for (int slot = 1; slot <= LevelData::kSlots; ++slot)
            SlotFaults(r, slot, row.pipe[static_cast<std::size_t>(slot - 1)], lines);
    }
    return lines;
}

// Numbers here count playable levels, so they fall behind the row numbers of Rows once a row has
// given no level.
std::vector<std::string> LevelAudit::Levels(const std::vector<LevelDataSave>& levels,
                                            int paletteSize) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& tubes = levels[i].colorConfigs;
        // A level without tubes also counts as dry, since any_of over an empty range is false.
        const bool liquid = std::any_of(tubes.begin(), tubes.end(),
                                        [](const auto& t) { return !t.colorids.empty(); });
        // Testing for liquid first means a dry level gets this line alone and is never put to
        // Sorted.
        if (!liquid)
            lines.push_back(LevelName(i) + " holds no liquid: there is nothing to pour");
        else if (Sorted(levels[i]))
            lines.push_back(LevelName(i) +
                            " is already sorted: the win is checked only after a pour");
        // Collects each id once per level, in the order first met: with a palette of 12, the ids
        // 12, 14, 12 give two lines.
        std::vector<int32_t> outside;
        for (const auto& tube : tubes)
            for (int32_t id : tube.colorids)
                if (id >= paletteSize &&
                    std::find(outside.begin(), outside.end(), id) == outside.end())
                    outside.push_back(id);
        for (int32_t id : outside)
            lines.push_back(LevelName(i) + ", Color " + std::to_string(id) +
                            " is outside the game's " + std::to_string(paletteSize) +
                            " colours (0 to " + std::to_string(paletteSize - 1) +
                            ") and is drawn as colour 0");
    }
    return lines;
}

std::vector<std::string> LevelAudit::ColourCounts(const std::vector<LevelDataSave>& levels) {
    std::vector<std::string> lines = LevelTable::LevelCheckBug(levels);
    const auto faults = LevelTable::ColourCountFaults(levels);
    // Line k is paired with fault k purely by position, so both LevelTable calls must list the
    // same faults in the same order. The double bound keeps the index inside both lists, and a
    // line without a partner stays as it was.
    for (std::size_t k = 0; k < lines.size() && k < faults.size(); ++k)
        lines[k] += " (colour " + std::to_string(faults[k].id) + " has " +
                    std::to_string(faults[k].count) + " layers, " +
                    std::to_string(LevelTable::kColorCount) + " expected: one full tube)";
    return lines;
}
