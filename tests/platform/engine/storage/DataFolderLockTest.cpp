// Tests of the data folder's lock: one owner at a time, and an owner whose folder is removed or
// replaced while it runs notices at its next write, in one line, and either owns the new folder
// or writes nothing more; never two writers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <memory>

#include "platform/engine/base/Debug.h"
#include "platform/engine/storage/DataFolderLock.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class FolderLock : public ::testing::Test {
  protected:
    Brimly::Support::ScratchFolder root_{"brimly-lock"};
    const fs::path dir_ = root_.path() / "data";  // made by the lock
};

TEST_F(FolderLock, OneOwnerAtATime) {
    Debug::Capture log(true);
    auto owner = std::make_unique<DataFolderLock>(dir_);
    EXPECT_TRUE(fs::is_directory(dir_)) << "taking the lock makes the folder";
    EXPECT_TRUE(owner->MayWrite());
    EXPECT_TRUE(log.errors().empty());
    DataFolderLock second(dir_);
    EXPECT_FALSE(second.MayWrite());
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"preferences: " + dir_.string() +
                                       " is in use by another program; this run saves nothing"});
    owner.reset();
    EXPECT_FALSE(second.MayWrite()) << "a run that started without the folder never writes it";
    DataFolderLock third(dir_);
    EXPECT_TRUE(third.MayWrite());
}

struct Taking {
    const char* what;
    void (*takeAway)(const fs::path& dir);  // what happens to the folder while the owner runs
    bool otherFirst;                        // another program opens the folder at the path first
    const char* says;
};

class FolderTakenAway : public FolderLock, public ::testing::WithParamInterface<Taking> {};

TEST_P(FolderTakenAway, TheOwnerNoticesOnceAndNeverWritesBesideAnother) {
    const Taking& c = GetParam();
    DataFolderLock owner(dir_);
    ASSERT_TRUE(owner.MayWrite());
    c.takeAway(dir_);
    Debug::Capture log(true);
    std::unique_ptr<DataFolderLock> other;
    if (c.otherFirst) other = std::make_unique<DataFolderLock>(dir_);
    ASSERT_TRUE(log.errors().empty()) << "the other program found the folder free";

    EXPECT_EQ(owner.MayWrite(), !c.otherFirst);
    EXPECT_EQ(owner.MayWrite(), !c.otherFirst) << "and the same on every later write";
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0],
              "preferences: " + dir_.string() + " was removed while this program ran; " + c.says);
    EXPECT_TRUE(fs::is_directory(dir_));
    if (!c.otherFirst) {
        // The new folder is the owner's: a program that comes later is refused.
        DataFolderLock later(dir_);
        EXPECT_FALSE(later.MayWrite());
        EXPECT_EQ(log.errors().size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FolderTakenAway,
    ::testing::Values(Taking{"removed", [](const fs::path& d) { fs::remove_all(d); }, false,
                             "saving into a new one"},
                      Taking{"moved away",
                             [](const fs::path& d) { fs::rename(d, d.string() + ".old"); }, false,
                             "saving into a new one"},
                      Taking{"replaced by another folder",
                             [](const fs::path& d) {
                                 fs::remove_all(d);
                                 fs::create_directories(d);
                             },
                             false, "saving into a new one"},
                      Taking{"removed, then taken by another program",
                             [](const fs::path& d) { fs::remove_all(d); }, true,
                             "another program holds the new one, so this run saves nothing more"}),
    [](const auto& p) {
        std::string name;
        for (const char ch : std::string(p.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
