// FilePreferenceStore: preferences in one JSON file, prefs.json in the data folder, replaced
// atomically on every change so that a crash leaves the old or the new content, never a mix.
#pragma once

#include <filesystem>

#include "platform/engine/storage/MemoryPreferenceStore.h"

// Opening:
//  - a missing folder is created; a missing file gives an empty store;
//  - a file that is not a JSON object (bad JSON, another kind, unreadable) is renamed aside to
//    prefs.json.corrupt-<UTC time like 20261223T013500Z> (with "-1", "-2", ... when taken), one
//    error line says so, and the store starts empty. Nothing is deleted.
// Every change writes a temporary file in the same folder, flushes it to disk and renames it
// over prefs.json before returning. A write that fails logs one error line (then stays quiet
// until a write succeeds again), keeps the value in memory and leaves the old file as it was.
// If a bad file cannot be set aside, the store keeps changes in memory only, so the file is
// never overwritten.
class FilePreferenceStore : public MemoryPreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.json";

    explicit FilePreferenceStore(std::filesystem::path folder);

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}

    const std::filesystem::path& Path() const { return path_; }
    // False when a bad file could not be set aside and changes stay in memory.
    bool Persistent() const { return persistent_; }

  private:
    void Load();
    void Write();
    bool SetAside(const std::string& reason);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    bool persistent_ = true;
    bool failing_ = false;
};
