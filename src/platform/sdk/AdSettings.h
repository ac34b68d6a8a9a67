// AdSettings: how the house ad network behaves, read from ads.json in the data folder, so that
// a run can have videos or not, interstitials or not, slow loads and failing ones.
//
//   {"appKey": "<8 lowercase hex digits>",
//    "video":        {"available": true, "loadSeconds": 1, "failRate": 0},
//    "interstitial": {"available": true, "loadSeconds": 1, "failRate": 0}}
//
// Every member is optional. A missing file gives the defaults without a word; a file that cannot
// be read or is no JSON object gives them with one error line; a member of the wrong kind or out
// of range is reported in one line and keeps its default, the others still count.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct AdSettings {
    struct Kind {
        // Whether the network has ads of this kind at all; without, every load fails.
        bool available = true;
        // Real seconds from a load request to its outcome (>= 0).
        double loadSeconds = 1.0;
        // Share of the loads of an available kind that fail all the same (0..1), spread evenly:
        // 0.25 fails every fourth load.
        double failRate = 0.0;
    };

    // The application key the build was configured with.
    static const std::string& BuildAppKey();
    // Eight lowercase hexadecimal digits.
    static bool ValidAppKey(std::string_view key);

    std::string appKey = BuildAppKey();
    Kind video;
    Kind interstitial;

    static constexpr const char* kFileName = "ads.json";
    static AdSettings Load(const std::filesystem::path& file);
    // Parses the text of a settings file; `where` names it in error lines.
    static AdSettings Parse(std::string_view text, const std::string& where);
};
