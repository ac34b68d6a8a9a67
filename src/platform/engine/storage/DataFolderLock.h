// DataFolderLock: one program's claim on a data folder. Every writer of the folder's files (the
// preferences, the analytics log, the reminders) asks it before each write, so a program that
// does not own the folder writes none of them, and an owner whose folder was taken away never
// writes into a folder another program holds.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>

// The claim is an advisory lock (flock) on the folder itself, held while this object lives.
//  - Taking it creates a missing folder. Held by another program: one line ("DIR is in use by
//    another program; this run saves nothing") and this program never writes there.
//  - A folder that cannot be opened is left to the writers, whose failures say why; a file
//    system without locks is written without one (one line says so).
//  - MayWrite() checks that the path still names the folder locked. A folder removed or
//    replaced while the program runs is noticed there (one line): the lock is taken on the
//    folder now at the path (made again when missing) and writing goes on there, or, when
//    another program got that folder first, nothing is written from then on.
class DataFolderLock {
  public:
    explicit DataFolderLock(std::filesystem::path folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // True while this program may write the folder's files; see above. From the frame thread.
    bool MayWrite();
    // As MayWrite() last found, without looking at the folder again. Safe from any thread.
    bool Owner() const { return owner_.load(); }

  private:
    enum class Claim { Taken, Held, NoLocks };
    // Takes the lock on the folder now at the path, making the folder when missing.
    Claim Take();
    void Release();

    std::filesystem::path folder_;
    int fd_ = -1;  // the folder, held open and locked
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::atomic<bool> owner_{true};
    std::string lockError_;
};
