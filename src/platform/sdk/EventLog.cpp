// EventLog: open, append one line with a single write, close; the file is never rewritten.
#include "platform/sdk/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/LocalClock.h"

EventLog::EventLog(std::filesystem::path folder, std::shared_ptr<DataFolderLock> lock)
    : folder_(std::move(folder)), lock_(std::move(lock)) {
    if (!folder_.empty()) path_ = folder_ / kFileName;
}

void EventLog::Append(std::string_view name, const Json& params) {
    if (!params.IsObject()) throw std::invalid_argument("EventLog::Append: params must be a JSON object");
    Json event = Json::Object();
    event.Set("t", LocalClock::UtcText(LocalClock::NowMilliseconds()));
    event.Set("name", name);
    event.Set("params", params);
    const std::string line = event.Dump();
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }
    if (!path_.empty()) Write(line + "\n");
}

bool EventLog::Write(const std::string& line) {
    if (lock_ && !lock_->MayWrite()) return false;  // the lock has said why, once
    std::error_code ec;
    if (!lock_) std::filesystem::create_directories(folder_, ec);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        // O_APPEND writes of one line land whole, after whatever is there.
        ssize_t n = 0;
        do n = ::write(fd, line.data(), line.size());
        while (n < 0 && errno == EINTR);
        if (n != static_cast<ssize_t>(line.size())) err = n < 0 ? errno : ENOSPC;
        if (::close(fd) != 0 && err == 0) err = errno;
    }
    if (err == 0) {
        failing_ = false;
        return true;
    }
    if (!failing_) {
        Debug::LogError("analytics: cannot append to " + path_.string() + " (" +
                        std::strerror(err) + "); events are kept for this run only");
    }
    failing_ = true;
    return false;
}

std::vector<std::string> EventLog::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}
