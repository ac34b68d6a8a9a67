// LevelFile: POSIX reads, so that a device or a pipe is read only up to the limit.
#include "levels/table/LevelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string TooLarge() {
    return "is larger than " + std::to_string(LevelFile::kMaxBytes >> 20) +
           " MB, the most a level table may hold";
}

}  // namespace

// Returns the whole text, or nullopt with `error` set to a phrase that leaves out the path. An
// empty file gives an empty string, not a failure.
std::optional<std::string> LevelFile::Read(const std::filesystem::path& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat st {};
    // If fstat fails, reading still goes ahead, because the loop below enforces the limit by
    // itself.
    if (::fstat(fd, &st) == 0) {
        // Opening a directory read-only succeeds, so it has to be caught here.
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            error = "is a directory, not a level table";
            return std::nullopt;
        }
        if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > kMaxBytes) {
            ::close(fd);
            error = TooLarge();
            return std::nullopt;
        }
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // The message is built before close, which may overwrite errno.
            error = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            return std::nullopt;
        }
        // Checked before appending, so the text never exceeds kMaxBytes, while exactly that many
        // bytes pass. This also catches pipes and files that grow after fstat.
        if (text.size() + static_cast<std::size_t>(n) > kMaxBytes) {
            ::close(fd);
            error = TooLarge();
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}
