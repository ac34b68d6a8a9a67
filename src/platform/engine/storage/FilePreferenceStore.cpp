// FilePreferenceStore: every change replaces the file through AtomicFile; the folder's lock and
// setting a bad file aside are this file's own.
#include "platform/engine/storage/FilePreferenceStore.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/base/Debug.h"
#include "platform/engine/storage/AtomicFile.h"
#include "platform/engine/storage/SmallFile.h"

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Renames without replacing an existing file; false with errno EEXIST when `to` is taken.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // The file system cannot refuse to replace (or the C library has no renameat2, as in the
    // web build); check first instead.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder)
    : folder_(std::move(folder)), path_(folder_ / kFileName) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        Debug::LogError("preferences: cannot create folder " + folder_.string() + ": " +
                        ec.message());
        failing_ = true;  // the failed writes that follow stay quiet
    }
    lock_ = std::make_shared<DataFolderLock>(folder_);
    owner_ = lock_->Owner();
    if (owner_) RemoveStaleTemporaries();
    Load();
    if (!owner_) persistent_ = false;
}

FilePreferenceStore::~FilePreferenceStore() = default;

void FilePreferenceStore::RemoveStaleTemporaries() {
    // mkostemp's names: the prefix and six characters. Only a writer of this folder makes them,
    // and the lock says there is none.
    const std::string prefix = std::string(kFileName) + AtomicFile::kTemporarySuffix;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code removeError;
        if (entry.is_regular_file(removeError)) std::filesystem::remove(entry.path(), removeError);
    }
}

void FilePreferenceStore::Load() {
    std::string text;
    std::string why;
    switch (SmallFile::Read(path_, text, why)) {
        case SmallFile::Result::Missing:
            return;
        case SmallFile::Result::Refused:
            SetAside(why);
            return;
        case SmallFile::Result::Read:
            break;
    }
    Json parsed;
    std::string error;
    if (!Json::Parse(text, parsed, error)) {
        SetAside("is not valid JSON (" + error + ")");
        return;
    }
    if (!parsed.IsObject()) {
        SetAside("does not hold a JSON object");
        return;
    }
    values_ = std::move(parsed);
}

bool FilePreferenceStore::SetAside(const std::string& reason) {
    if (!owner_) {
        // The folder's owner decides about its file; this run only leaves it alone.
        Debug::LogError("preferences: " + path_.string() + " " + reason +
                        "; starting from defaults");
        return false;
    }
    const std::string base = path_.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path target = base;
    for (int n = 1;; ++n) {
        if (RenameNoReplace(path_, target)) {
            AtomicFile::FlushFolder(folder_);
            Debug::LogError("preferences: " + path_.string() + " " + reason + "; set aside as " +
                            target.string() + ", starting from defaults");
            return true;
        }
        if (errno != EEXIST || n > 1000) break;
        target = base + "-" + std::to_string(n);
    }
    const int err = errno;
    persistent_ = false;
    Debug::LogError("preferences: " + path_.string() + " " + reason + "; cannot set it aside (" +
                    ErrnoText(err) + "), starting from defaults and saving nothing this run");
    return false;
}

void FilePreferenceStore::Write() {
    if (!persistent_ || !lock_->MayWrite()) return;
    std::string error;
    if (AtomicFile::Replace(path_, values_.DumpPretty(2) + "\n", error)) {
        failing_ = false;
        return;
    }
    if (!failing_) {
        Debug::LogError("preferences: cannot write " + path_.string() + " (" + error +
                        "); the change is kept for this run only");
    }
    failing_ = true;
}

void FilePreferenceStore::SetInt(std::string_view key, int value) {
    MemoryPreferenceStore::SetInt(key, value);
    Write();
}

void FilePreferenceStore::SetString(std::string_view key, std::string_view value) {
    MemoryPreferenceStore::SetString(key, value);
    Write();
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
    MemoryPreferenceStore::DeleteKey(key);
    Write();
}

void FilePreferenceStore::DeleteAll() {
    MemoryPreferenceStore::DeleteAll();
    Write();
}
