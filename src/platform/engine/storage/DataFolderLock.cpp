// DataFolderLock: the folder's identity is its device and inode as opened; a stat of the path
// that answers another pair (or nothing) means the folder the lock is on is no longer the one
// the files are written into.
#include "platform/engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/engine/base/Debug.h"

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    fd_ = -1;
}

DataFolderLock::Claim DataFolderLock::Take() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened cannot be written either; the writes report that.
    if (fd_ < 0) return Claim::Taken;
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            Release();
            return Claim::Held;
        }
        lockError_ = std::strerror(errno);
        return Claim::NoLocks;
    }
    return Claim::Taken;
}

DataFolderLock::DataFolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {
    switch (Take()) {
        case Claim::Taken:
            break;
        case Claim::Held:
            owner_ = false;
            Debug::LogError("preferences: " + folder_.string() +
                            " is in use by another program; this run saves nothing");
            break;
        case Claim::NoLocks:
            // A file system without locks: go on as one program would.
            Debug::LogError("preferences: cannot lock " + folder_.string() + " (" + lockError_ +
                            "); saving without a lock");
            break;
    }
}

bool DataFolderLock::MayWrite() {
    if (!owner_ || fd_ < 0) return owner_.load();
    struct stat st {};
    if (::stat(folder_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
        return true;
    // Removed (or moved away, or replaced) under us: the old folder's lock guards nothing now.
    Release();
    const std::string gone =
        "preferences: " + folder_.string() + " was removed while this program ran; ";
    switch (Take()) {
        case Claim::Taken:
            Debug::LogError(gone + "saving into a new one");
            break;
        case Claim::Held:
            owner_ = false;
            Debug::LogError(gone +
                            "another program holds the new one, so this run saves nothing more");
            break;
        case Claim::NoLocks:
            Debug::LogError(gone + "saving into a new one without a lock");
            break;
    }
    return owner_.load();
}
