// FileAnalytics: the check probes the log's folder with an append of nothing; events become
// EventLog lines.
#include "platform/sdk/FileAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

FileAnalytics::FileAnalytics(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}

FileAnalytics::~FileAnalytics() {
    if (check_.joinable()) check_.join();
}

int FileAnalytics::Check(const EventLog& log) {
    if (log.Path().empty()) return Available;
    // A folder this program does not own is not touched: its events stay in memory, as the
    // lock's line has said.
    if (log.lock() && !log.lock()->Owner()) return Available;
    std::error_code ec;
    if (!log.lock()) std::filesystem::create_directories(log.Path().parent_path(), ec);
    const int fd = ::open(log.Path().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        return Available;
    }
    switch (errno) {
        case EACCES:
        case EPERM:
        case EROFS:
            return UnavailablePermission;
        case ENOENT:
        case ENOTDIR:
            return UnavailableMissing;
        default:
            return UnavailableOther;
    }
}

void FileAnalytics::CheckAndFixDependenciesAsync(Action<int> done) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads: the check is one append of nothing, made at once.
    done(Check(*log_));
#else
    if (check_.joinable()) check_.join();
    check_ = std::thread([log = log_, done = std::move(done)] { done(Check(*log)); });
#endif
}

void FileAnalytics::LogEvent(std::string_view name) {
    log_->Append(name, Json::Object());
}

void FileAnalytics::LogEvent(std::string_view name, std::string_view parameterName, int value) {
    Json params = Json::Object();
    params.Set(parameterName, value);
    log_->Append(name, params);
}
