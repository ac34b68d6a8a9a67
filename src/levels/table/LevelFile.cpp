// LevelFile: POSIX reads, so that a device or a pipe is read only up to the limit.
#include "levels/table/LevelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The shift undoes the one in the header's limit: 64 << 20 bytes gives 64 again, so the line reads
// "is larger than 64 MB, the most a level table may hold".
std::string TooLarge(std::string_view what) {
    return "is larger than " + std::to_string(LevelFile::kMaxBytes >> 20) + " MB, the most " +
           std::string(what) + " may hold";
}

// Takes the reason from errno, so it must run straight after the failed call, before another call
// can overwrite it.
std::string Unreadable() {
    return std::string("cannot be read (") + std::strerror(errno) + ")";
}

}  // namespace

std::optional<std::string> LevelFile::Read(const std::filesystem::path& path, std::string& error,
                                           std::string_view what) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Unreadable();
        return std::nullopt;
    }
    // Any error text is complete before the close, which may change errno.
    auto text = ReadOpen(fd, error, what);
    ::close(fd);
    return text;
}

std::optional<std::string> LevelFile::ReadOpen(int fd, std::string& error, std::string_view what) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = "is a directory, not " + std::string(what);
            return std::nullopt;
        }
        // Refuses an oversized regular file without reading it. Pipes and devices give no usable
        // size here, so the loop below counts for them.
        if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > kMaxBytes) {
            error = TooLarge(what);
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
            error = Unreadable();
            return std::nullopt;
        }
        // Tested before the append, so the text never grows past the limit, even if the file grew
        // after fstat.
        if (text.size() + static_cast<std::size_t>(n) > kMaxBytes) {
            error = TooLarge(what);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}
