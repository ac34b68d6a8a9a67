// SmallFile: open without blocking (a FIFO would wait for a writer), then judge what was opened
// rather than what the path named a moment before, and read at most the cap.
#include "platform/engine/storage/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace SmallFile {

namespace {

std::string Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

std::string TooLarge(std::size_t maxBytes) {
    if (maxBytes >= (std::size_t{1} << 20) && maxBytes % (std::size_t{1} << 20) == 0)
        return "is larger than " + std::to_string(maxBytes >> 20) + " MB";
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

Result Read(const std::filesystem::path& path, std::string& text, std::string& error,
            std::size_t maxBytes) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A path through a file names nothing, as a path through a missing folder does.
        if (errno == ENOENT || errno == ENOTDIR) return Result::Missing;
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return Result::Refused;
    }
    const auto refuse = [&](std::string why) {
        ::close(fd);
        text.clear();
        error = std::move(why);
        return Result::Refused;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode)) return refuse("is " + Kind(st.st_mode) + ", not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuse(TooLarge(maxBytes));
    // The size can change under us; the cap holds whatever is read.
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) return refuse(TooLarge(maxBytes));
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return Result::Read;
}

}  // namespace SmallFile
