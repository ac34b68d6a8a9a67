// AtomicFile: POSIX write-flush-rename, with the folder flushed too so that the rename itself
// survives a power cut.
#include "platform/engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace AtomicFile {

namespace {

// One write may take only part of the data, say 4 of 10 bytes and then 6, so p and left move on by
// what was taken. Empty data succeeds without a write.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Fail(std::string& error, const char* what, int err) {
    error = std::string(what) + ": " + std::strerror(err);
    return false;
}

}  // namespace

bool Replace(const std::filesystem::path& path, std::string_view data, std::string& error) {
    // Beside the target, because rename cannot cross file systems. mkostemp puts the real name
    // into this buffer for the later rename or unlink.
    std::string tmp = path.string() + kTemporarySuffix + "XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, "create temporary file", errno);
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // incomplete content.
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        // Saved first, since close and unlink may change errno.
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, "write temporary file", err);
    }
    // mkostemp makes the file private; these files are the user's own anyway.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return Fail(error, "close temporary file", err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return Fail(error, "replace file", err);
    }
    FlushFolder(path.parent_path());
    return true;
}

void FlushFolder(const std::filesystem::path& folder) {
    // A bare file name such as prefs.json has an empty parent path, which stands for the current
    // folder.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace AtomicFile
