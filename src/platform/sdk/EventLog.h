// EventLog: the analytics log of a run, one JSON line per event appended to analytics.jsonl in
// the data folder: {"t":"<UTC time>","name":"...","params":{...}}. The analytics service and the
// social SDK both write to it, so one file tells what the game reported, in order.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Json.h"
#include "platform/engine/storage/DataFolderLock.h"

// Each event is written with one append (no buffer of ours holds it back), so a crash loses at
// most the event being written, and it lands whole or not at all: a short write (a full disk) is
// cut back off the file. A torn last line left by an earlier run (or a cut that failed) is cut
// back to the last whole line before the next append, with one line in the log.
//
// The file is bounded: an event that would take it past kMaxFileBytes first moves it to
// analytics.jsonl.1 (replacing the one before), so the folder holds two files at most. The lines
// kept in memory (for `events`) are bounded the same way, the oldest let go first.
//
// A write that fails logs one error line, then stays quiet until a write succeeds again, and the
// game goes on; the event is still kept in memory. An empty folder keeps the events in memory
// only.
class EventLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderFileName = "analytics.jsonl.1";
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxKeptBytes = std::size_t{1} << 20;

    // With a lock, nothing is written unless it says this program owns the folder; without one
    // (tests, tools) the folder is made and written freely.
    explicit EventLog(std::filesystem::path folder = {},
                      std::shared_ptr<DataFolderLock> lock = nullptr);

    // `params` is a JSON object (std::invalid_argument otherwise).
    void Append(std::string_view name, const Json& params);
    // The lines of this run still kept in memory, oldest first. Safe from any thread.
    std::vector<std::string> lines() const;
    // How many of this run's earliest lines memory has let go.
    std::size_t dropped() const;
    // Empty for a log in memory only.
    const std::filesystem::path& Path() const { return path_; }
    const std::shared_ptr<DataFolderLock>& lock() const { return lock_; }

  private:
    bool Write(const std::string& line);
    // 0 or an errno value.
    int Append(int fd, const std::string& line);
    int RollOver(int& fd, std::size_t size);
    int CutTornTail(int fd, std::size_t& size);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::shared_ptr<DataFolderLock> lock_;
    mutable std::mutex mutex_;  // the lines may be read by a tool thread while the game appends
    std::deque<std::string> lines_;
    std::size_t keptBytes_ = 0;
    std::size_t dropped_ = 0;
    bool failing_ = false;
    bool tailChecked_ = false;  // the file's end has been seen to be whole since it was opened
};
