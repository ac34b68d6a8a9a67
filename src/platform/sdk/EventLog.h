// EventLog: the analytics log of a run, one JSON line per event appended to analytics.jsonl in
// the data folder: {"t":"<UTC time>","name":"...","params":{...}}. The analytics service and the
// social SDK both write to it, so one file tells what the game reported, in order.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Json.h"
#include "platform/engine/storage/DataFolderLock.h"

// Each event is written with one append (no buffer of ours holds it back), so a crash loses at
// most the event being written. A write that fails logs one error line, then stays quiet until a
// write succeeds again, and the game goes on; the event is still kept in memory. An empty folder
// keeps the events in memory only.
class EventLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // With a lock, nothing is written unless it says this program owns the folder; without one
    // (tests, tools) the folder is made and written freely.
    explicit EventLog(std::filesystem::path folder = {}, std::shared_ptr<DataFolderLock> lock = nullptr);

    // `params` is a JSON object (std::invalid_argument otherwise).
    void Append(std::string_view name, const Json& params);
    // Every line appended in this run, oldest first. Safe from any thread.
    std::vector<std::string> lines() const;
    // Empty for a log in memory only.
    const std::filesystem::path& Path() const { return path_; }
    const std::shared_ptr<DataFolderLock>& lock() const { return lock_; }

  private:
    bool Write(const std::string& line);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::shared_ptr<DataFolderLock> lock_;
    mutable std::mutex mutex_;  // the lines may be read by a tool thread while the game appends
    std::vector<std::string> lines_;
    bool failing_ = false;
};
