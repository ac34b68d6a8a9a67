// The level table's text turned into playable levels, the content check, and the writer that the
// level tool uses. Shared by the game's DataManager and by brimly-levels, so both read a table
// alike.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/table/LevelData.h"
#include "levels/table/LevelDataSave.h"

class LevelTable {
  public:
    // Colours of a well-made level come in full tubes of this many layers; fixed by the check,
    // whatever capacity the tubes are given.
    static constexpr int kColorCount = 4;
    // The playfield's tube slots (three rows of five); a level with more tubes cannot be shown.
    static constexpr int kMaxTubes = 15;

    // Parses the text as a JSON array of row objects. Nulls and missing keys leave the field's
    // default, unknown keys are ignored. Text that is not such an array, a known key whose value
    // is neither a 32-bit integer nor null, or a total_pipe above kMaxTubes gives nothing and one
    // line in `error` saying where.
    // When `ignored` is given, it gets one line for each ignored key that looks like a layer
    // field outside the 13 slots of 4 layers a row holds ("pipe_14_1"): a table meant for
    // another game, whose tubes would silently go missing.
    static std::optional<std::vector<LevelData>> LoadLevelData(
        std::string_view text, std::string& error, std::vector<std::string>* ignored = nullptr);

    // LoadLevelData, once per text: asked again for the text it read last (a start-up's checks,
    // then DataManager's creation), it answers that reading (and its error) without reading
    // again. It keeps that one text and its rows. Safe to call from any thread.
    static std::shared_ptr<const std::vector<LevelData>> LoadLevelDataOnce(std::string_view text,
                                                                           std::string& error);
    // How many times LoadLevelData has read a text in this process.
    static std::uint64_t Readings();

    // Builds one level per row whose total_pipe is at least 1, in row order.
    static std::vector<LevelDataSave> LoadLevelDataSave(const std::vector<LevelData>& lvs);

    // Adds to `lvData` the tube made of the values that are 0 or more, bottom first; a slot
    // without any gives no tube.
    static void LoadColorCofig(LevelDataSave& lvData, int32_t color1, int32_t color2,
                               int32_t color3, int32_t color4);

    // LoadLevelData then LoadLevelDataSave.
    static std::optional<std::vector<LevelDataSave>> Load(std::string_view text,
                                                          std::string& error);

    // One line per colour whose count in a level is not kColorCount, in table order and, within a
    // level, in the order the colours are first met: "Level 3, Color 2 Thừa màu!".
    static std::vector<std::string> LevelCheckBug(const std::vector<LevelDataSave>& levels);

    // What LevelCheckBug reports, as values, in the same order.
    struct ColourCountFault {
        std::size_t level;  // from 0
        int32_t id;
        int count;
    };
    static std::vector<ColourCountFault> ColourCountFaults(
        const std::vector<LevelDataSave>& levels);

    // The table text for `levels`: one compact row per line, layers without liquid left out.
    // Loading the text gives `levels` back. Throws std::invalid_argument for a level that the
    // format cannot hold (an empty tube before a filled one, more than 13 filled tubes, more than
    // four layers in a tube, a negative colour id).
    static std::string Write(const std::vector<LevelDataSave>& levels);
};
