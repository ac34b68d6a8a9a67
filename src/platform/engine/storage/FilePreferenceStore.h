// FilePreferenceStore: preferences in one JSON file, prefs.json in the data folder, replaced
// atomically on every change so that a crash leaves the old or the new content, never a mix.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/storage/DataFolderLock.h"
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
//
// One program at a time owns a data folder: the store holds its DataFolderLock for its whole
// life and shares it with the folder's other writers. A store that finds the folder locked reads
// the file but saves nothing and sets nothing aside (one error line says so), so two programs
// never overwrite each other's progress. A folder removed while the store lives is noticed at
// the next write (see DataFolderLock): the file is written whole into the new folder, or not at
// all when another program holds it. Under the lock, temporary files left by a writer killed before
// its rename (prefs.json.tmp-XXXXXX) are removed at opening.
class FilePreferenceStore : public MemoryPreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.json";

    explicit FilePreferenceStore(std::filesystem::path folder);
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}

    const std::filesystem::path& Path() const { return path_; }
    // False when changes stay in memory: the folder is another program's, or a bad file could
    // not be set aside.
    bool Persistent() const { return persistent_; }
    // The folder's lock, for the folder's other writers.
    const std::shared_ptr<DataFolderLock>& lock() const { return lock_; }

  private:
    void RemoveStaleTemporaries();
    void Load();
    void Write();
    bool SetAside(const std::string& reason);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    bool persistent_ = true;
    bool failing_ = false;
    std::shared_ptr<DataFolderLock> lock_;
    bool owner_ = true;  // the folder was this program's when the store opened it
};
