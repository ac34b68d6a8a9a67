// EventLog: open, mend a torn end once, roll over when full, append one line, close. The file
// is only ever appended to, cut back at its end, or moved aside whole.
#include "platform/sdk/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/LocalClock.h"

namespace {

int OpenForAppend(const std::filesystem::path& path) {
    int fd = -1;
    // Read as well: a torn end is found by reading back from it.
    do fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int Size(int fd, std::size_t& size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    size = static_cast<std::size_t>(st.st_size);
    return 0;
}

}  // namespace

EventLog::EventLog(std::filesystem::path folder, std::shared_ptr<DataFolderLock> lock)
    : folder_(std::move(folder)), lock_(std::move(lock)) {
    if (!folder_.empty()) path_ = folder_ / kFileName;
}

void EventLog::Append(std::string_view name, const Json& params) {
    if (!params.IsObject())
        throw std::invalid_argument("EventLog::Append: params must be a JSON object");
    Json event = Json::Object();
    event.Set("t", LocalClock::UtcText(LocalClock::NowMilliseconds()));
    event.Set("name", name);
    event.Set("params", params);
    const std::string line = event.Dump();
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        keptBytes_ += line.size();
        while (keptBytes_ > kMaxKeptBytes && lines_.size() > 1) {
            keptBytes_ -= lines_.front().size();
            lines_.pop_front();
            ++dropped_;
        }
    }
    if (!path_.empty()) Write(line + "\n");
}

int EventLog::CutTornTail(int fd, std::size_t& size) {
    // Read backwards from the end to the last newline; the file is at most about a megabyte.
    std::size_t end = size;
    char buffer[4096];
    while (end > 0) {
        const std::size_t n = std::min(end, sizeof buffer);
        ssize_t got = 0;
        do got = ::pread(fd, buffer, n, static_cast<off_t>(end - n));
        while (got < 0 && errno == EINTR);
        if (got != static_cast<ssize_t>(n)) return got < 0 ? errno : EIO;
        if (end == size && buffer[n - 1] == '\n') return 0;  // whole
        std::size_t i = n;
        while (i > 0 && buffer[i - 1] != '\n') --i;
        end -= n - i;
        if (i > 0) break;
    }
    if (end == size) return 0;  // empty
    if (::ftruncate(fd, static_cast<off_t>(end)) != 0) return errno;
    Debug::LogError("analytics: " + path_.string() + " ended in a torn line (" +
                    std::to_string(size - end) + " bytes); cut back to its last whole line");
    size = end;
    return 0;
}

int EventLog::RollOver(int& fd, std::size_t size) {
    if (size == 0) return 0;
    ::close(fd);
    fd = -1;
    if (::rename(path_.c_str(), (folder_ / kOlderFileName).c_str()) != 0) return errno;
    fd = OpenForAppend(path_);
    return fd < 0 ? errno : 0;
}

int EventLog::Append(int fd, const std::string& line) {
    std::size_t before = 0;
    if (const int err = Size(fd, before)) return err;
    std::size_t done = 0;
    int err = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (err == 0 || done == 0) return err;
    // A part of the line landed: take it back off, so the file holds whole lines only. If even
    // that fails, the next append mends the end first.
    if (::ftruncate(fd, static_cast<off_t>(before)) != 0) tailChecked_ = false;
    return err;
}

bool EventLog::Write(const std::string& line) {
    if (lock_ && !lock_->MayWrite()) return false;  // the lock has said why, once
    std::error_code ec;
    if (!lock_) std::filesystem::create_directories(folder_, ec);
    int fd = OpenForAppend(path_);
    int err = fd < 0 ? errno : 0;
    std::size_t size = 0;
    if (err == 0) err = Size(fd, size);
    if (err == 0 && !tailChecked_) {
        err = CutTornTail(fd, size);
        tailChecked_ = err == 0;
    }
    if (err == 0 && size + line.size() > kMaxFileBytes) err = RollOver(fd, size);
    if (err == 0) err = Append(fd, line);
    if (fd >= 0 && ::close(fd) != 0 && err == 0) err = errno;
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
    return {lines_.begin(), lines_.end()};
}

std::size_t EventLog::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}
