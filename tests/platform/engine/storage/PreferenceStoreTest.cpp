// Tests of the preference stores: shared behaviour of both, reopening, crash safety of the file
// store under SIGKILL, setting a bad file aside, and where the data folder is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/storage/FilePreferenceStore.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"
#include "support/EnvGuard.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using Brimly::Support::ScratchFolder;

// Writes through one store and checks the result through a second store or in the raw file. A file
// store holds its folder's lock for as long as it lives, so tests that need a second owner end the
// first store before opening the next. The helper here lists names with a given prefix, which is
// how the tests count leftover temporary files and files set aside. Log output is captured before
// a store is opened, because problems with the file are reported while it opens.
std::vector<fs::path> Entries(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    }
    return out;
}

// Both stores must behave alike; the file one is made on a fresh folder.
class StoreBehaviour : public ::testing::TestWithParam<const char*> {
  protected:
    // Builds the store named by the test parameter. The "data" folder does not exist yet, so the
    // file store has to make it. The scratch folder is a member of the fixture and outlives the
    // store, which is local to the test.
    std::unique_ptr<PreferenceStore> Make() {
        if (std::string(GetParam()) == "memory") return std::make_unique<MemoryPreferenceStore>();
        return std::make_unique<FilePreferenceStore>(dir_.path() / "data");
    }
    ScratchFolder dir_;
};

TEST_P(StoreBehaviour, IntsAndTextsWithDefaults) {
    auto store = Make();
    EXPECT_EQ(store->GetInt("SOUND", 1), 1);
    EXPECT_EQ(store->GetString("UserDataKey", "none"), "none");
    EXPECT_FALSE(store->HasKey("SOUND"));

    store->SetInt("SOUND", 0);
    store->SetString("UserDataKey", R"({"CurrentLevel":3})");
    EXPECT_TRUE(store->HasKey("SOUND"));
    EXPECT_EQ(store->GetInt("SOUND", 1), 0);
    EXPECT_EQ(store->GetString("UserDataKey", ""), R"({"CurrentLevel":3})");
    EXPECT_EQ(store->GetString("SOUND", "d"), "d") << "an int read as text gives the default";
    // The other direction: text read as an int gives the default too, and does not try to parse
    // the text.
    EXPECT_EQ(store->GetInt("UserDataKey", 5), 5);

    store->SetString("SOUND", "loud");
    EXPECT_EQ(store->GetInt("SOUND", 7), 7) << "setting the other kind replaces the value";
    EXPECT_EQ(store->GetString("SOUND", ""), "loud");

    store->DeleteKey("SOUND");
    EXPECT_FALSE(store->HasKey("SOUND"));
    // Deleting a key that is not there is allowed and does nothing.
    store->DeleteKey("never-there");
    // The smallest int is written as a sum because 2147483648 does not fit an int before the minus
    // is applied.
    store->SetInt("a", -2147483647 - 1);
    EXPECT_EQ(store->GetInt("a", 0), -2147483647 - 1);
    store->Save();
    // Clears values that Save has already handled, not just recent changes.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("UserDataKey"));
    EXPECT_FALSE(store->HasKey("a"));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreBehaviour, ::testing::Values("memory", "file"));

TEST(FilePreferenceStore, ValuesSurviveReopenAndDeletesToo) {
    ScratchFolder dir;
    {
        FilePreferenceStore store(dir.path());
        store.SetInt("RATED", 1);
        store.SetString("name", "ünïcode \"quoted\"");
        store.SetInt("gone", 3);
        store.DeleteKey("gone");
    }
    // The block above has ended, so the first store has let go of the lock and this one reads what
    // it left on disk. The deleted key must not come back.
    FilePreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("RATED", 0), 1);
    EXPECT_EQ(reopened.GetString("name", ""), "ünïcode \"quoted\"");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_TRUE(Entries(dir.path(), "prefs.json.tmp").empty()) << "no temporary file left";
}

TEST(FilePreferenceStore, MembersOfOtherKindsAreKept) {
    ScratchFolder dir;
    ScratchFolder::Write(dir.path() / "prefs.json", R"({"volume":0.5,"list":[1,2],"n":1})");
    {
        Debug::Capture cap(true);
        FilePreferenceStore store(dir.path());
        EXPECT_TRUE(cap.errors().empty());
        // 0.5 is not an int, so the default 9 is returned, yet the key still counts as present.
        EXPECT_EQ(store.GetInt("volume", 9), 9);
        EXPECT_TRUE(store.HasKey("volume"));
        // Changing one member writes the file again, and that must carry along the members the
        // store cannot return itself, the fraction and the list.
        store.SetInt("n", 2);
    }
    Json written;
    std::string error;
    ASSERT_TRUE(Json::Parse(ScratchFolder::Read(dir.path() / "prefs.json"), written, error))
        << error;
    EXPECT_EQ(written.GetDouble("volume", 0), 0.5);
    EXPECT_EQ(written.Get("list").Size(), 2u);
    EXPECT_EQ(written.GetInt("n", 0), 2);
}

TEST(FilePreferenceStore, MissingFolderIsCreated) {
    ScratchFolder dir;
    const fs::path folder = dir.path() / "a" / "b";
    FilePreferenceStore store(folder);
    store.SetInt("x", 1);
    // The file is there while the store is still open and without a call to Save: SetInt itself
    // wrote it.
    EXPECT_TRUE(fs::is_regular_file(folder / "prefs.json"));
}

TEST(FilePreferenceStore, BadFileIsSetAsideWithOneErrorLine) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The array and the number are valid JSON but not an object, so they count as bad as well. The
    // binary row gives its length, since a string built from the pointer alone would stop at the
    // leading zero byte.
    const Case cases[] = {
        {"truncated", R"({"SOUND":1,"VIB)"},
        {"empty", ""},
        {"array", "[1,2,3]"},
        {"number", "42"},
        {"binary", std::string("\0\xff\x01{", 4)},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        ScratchFolder::Write(dir.path() / "prefs.json", c.bytes);
        ScratchFolder::Write(dir.path() / "other.txt", "keep");
        Debug::Capture cap(true);
        auto store = std::make_unique<FilePreferenceStore>(dir.path());
        ASSERT_EQ(cap.errors().size(), 1u) << c.what;
        EXPECT_NE(cap.errors()[0].find("prefs.json"), std::string::npos) << cap.errors()[0];
        // Nothing is rescued from a bad file: the truncated one does contain SOUND, and the key is
        // still absent.
        EXPECT_FALSE(store->HasKey("SOUND")) << c.what;
        EXPECT_FALSE(fs::exists(dir.path() / "prefs.json")) << c.what;
        const auto aside = Entries(dir.path(), "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u) << c.what;
        // The bytes are kept exactly as they were, so the content can still be recovered by hand.
        EXPECT_EQ(ScratchFolder::Read(aside[0]), c.bytes) << c.what;
        EXPECT_EQ(ScratchFolder::Read(dir.path() / "other.txt"), "keep");
        // prefs.json.corrupt-YYYYMMDDTHHMMSSZ
        const std::string stamp = aside[0].filename().string().substr(19);
        // The prefix "prefs.json.corrupt-" has 19 characters, so the stamp is what follows it: 8
        // digits for the date, T at index 8, 6 digits for the time and Z, 16 in all.
        EXPECT_EQ(stamp.size(), 16u) << stamp;
        EXPECT_EQ(stamp[8], 'T');
        EXPECT_EQ(stamp.back(), 'Z');

        store->SetInt("SOUND", 0);
        store.reset();  // the folder's lock goes with it
        FilePreferenceStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("SOUND", 1), 0) << c.what;
        EXPECT_EQ(cap.errors().size(), 1u) << "the new file reads cleanly";
    }
}

TEST(FilePreferenceStore, ANonFileIsSetAsideUnreadWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    // Reading the first two would never finish: opening a pipe for reading waits for a writer, and
    // /dev/zero has no end. The kind of file must be known before it is read. The third is valid
    // JSON of 1048584 bytes, 8 more than 1 << 20, so its size is the sole reason to refuse it.
    const Case cases[] = {
        {"pipe without a writer",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is a pipe, not a regular file"},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "is a character device, not a regular file"},
        {"over 1 MB",
         [](const fs::path& p) {
             ScratchFolder::Write(p, "{\"a\":\"" + std::string(1 << 20, 'x') + "\"}");
         },
         "is larger than 1 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        c.make(dir.path() / "prefs.json");
        Debug::Capture cap(true);
        FilePreferenceStore store(dir.path());
        ASSERT_EQ(cap.errors().size(), 1u);
        EXPECT_NE(cap.errors()[0].find(std::string("prefs.json ") + c.says + "; set aside as "),
                  std::string::npos)
            << cap.errors()[0];
        EXPECT_EQ(Entries(dir.path(), "prefs.json.corrupt-").size(), 1u);
        store.SetInt("SOUND", 0);
        // symlink_status looks at the entry itself and does not follow a link. The write must have
        // made a new file and not gone through the old link to the device.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "prefs.json")));
    }
}

TEST(FilePreferenceStore, FolderHeldByAnotherStoreIsReadButNeverWritten) {
    ScratchFolder dir;
    auto owner = std::make_unique<FilePreferenceStore>(dir.path());
    owner->SetInt("level", 4);
    // Taken before the second store opens, to show later that its SetInt left the file's bytes
    // alone.
    const std::string onDisk = ScratchFolder::Read(dir.path() / "prefs.json");
    Debug::Capture cap(true);
    FilePreferenceStore second(dir.path());
    EXPECT_EQ(cap.errors(), std::vector<std::string>{"preferences: " + dir.path().string() +
                                                     " is in use by another program; this run "
                                                     "saves nothing"});
    EXPECT_FALSE(second.Persistent());
    EXPECT_EQ(second.GetInt("level", 0), 4);
    // The new value lives in this store's memory: it reads back as 9 while the file still says 4.
    second.SetInt("level", 9);
    EXPECT_EQ(second.GetInt("level", 0), 9);
    EXPECT_EQ(ScratchFolder::Read(dir.path() / "prefs.json"), onDisk);
    EXPECT_TRUE(Entries(dir.path(), "prefs.json.tmp").empty());
    // The lock goes with its store; the next one owns the folder.
    owner.reset();
    // The second store is still alive here. It never held the lock, so it does not stand in the
    // way, and no further error is logged.
    FilePreferenceStore third(dir.path());
    EXPECT_TRUE(third.Persistent());
    EXPECT_EQ(cap.errors().size(), 1u);
}

TEST(FilePreferenceStore, SetAsideNeverReplacesAnEarlierOne) {
    ScratchFolder dir;
    Debug::Capture cap(true);
    // The rounds follow each other so quickly that they can fall within the same second and get
    // the same time stamp. The names must still differ, or a later file would replace an earlier
    // one. Each store ends with its round and frees the lock for the next.
    for (int i = 0; i < 3; ++i) {
        ScratchFolder::Write(dir.path() / "prefs.json", "bad " + std::to_string(i));
        FilePreferenceStore store(dir.path());
    }
    const auto aside = Entries(dir.path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& p : aside) contents.push_back(ScratchFolder::Read(p));
    // A directory is listed in no fixed order, so the contents are sorted before they are
    // compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"bad 0", "bad 1", "bad 2"}));
    EXPECT_EQ(cap.errors().size(), 3u);
}

TEST(FilePreferenceStore, FailedWriteKeepsValueAndReportsOnce) {
    ScratchFolder dir;
    FilePreferenceStore store(dir.path());
    store.SetInt("a", 1);
    // A folder in the file's place makes the replacing rename fail, even for root.
    fs::remove(dir.path() / "prefs.json");
    // The folder is not empty, so a rename cannot replace it.
    fs::create_directories(dir.path() / "prefs.json" / "inside");
    Debug::Capture cap(true);
    // Both writes fail but one line is logged; without that limit, a lasting fault would add a
    // line for each change. The latest value, 3, stays readable from memory.
    store.SetInt("a", 2);
    store.SetInt("a", 3);
    EXPECT_EQ(cap.errors().size(), 1u);
    EXPECT_EQ(store.GetInt("a", 0), 3);
    EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.json" / "inside"));
    EXPECT_TRUE(Entries(dir.path(), "prefs.json.tmp").empty());

    fs::remove_all(dir.path() / "prefs.json");
    store.SetInt("a", 4);
    store.SetInt("a", 5);
    EXPECT_EQ(cap.errors().size(), 1u) << "writes work again";
    // This store opens while the first one still holds the lock, so it can read but not own the
    // folder. That logs a line of its own, which is why the errors are counted before it.
    EXPECT_EQ(FilePreferenceStore(dir.path()).GetInt("a", 0), 5);
}

// A child writes a stream of values and is killed at some point; whatever is on disk must be
// one complete state: a counter and a text made from the same number.
TEST(FilePreferenceStore, KilledWriterLeavesOldOrNewContent) {
    // Waiting times in microseconds, spread so that the kill lands at different points of the
    // writing.
    const int delaysUs[] = {0, 300, 1000, 2500, 6000, 15000};
    for (int delay : delaysUs) {
        ScratchFolder dir;
        {
            // Gives the file a complete state to start from. The block ends before the fork, so
            // the lock is free for the store that the child opens.
            FilePreferenceStore seed(dir.path());
            seed.SetInt("counter", 0);
            seed.SetString("text", std::string(2000, 'a') + "0");
        }
        // Lets the child say that its first pair of writes is done; without it, a short delay
        // could kill the child before it wrote anything.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            FilePreferenceStore store(dir.path());
            // Far more rounds than fit into the longest delay. The child has to be still writing
            // when the signal comes, or it would exit normally and the check for a signal would
            // fail.
            for (int i = 1; i < 1000000; ++i) {
                // These are two separate writes, so between them the file holds the new counter
                // beside the previous text.
                store.SetInt("counter", i);
                store.SetString("text", std::string(2000, 'a') + std::to_string(i));
                if (i == 1) {
                    const char c = 'r';
                    (void)!::write(ready[1], &c, 1);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        // Blocks until the child reports. The parent has closed its own writing end, so if the
        // child dies early this returns 0 and the test fails instead of hanging.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; from then on it can neither write nor hold the
        // lock.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        Json onDisk;
        std::string error;
        // The file is parsed directly, before a store opens it, because a store would set a broken
        // file aside and start empty.
        ASSERT_TRUE(Json::Parse(ScratchFolder::Read(dir.path() / "prefs.json"), onDisk, error))
            << "delay " << delay << ": " << error;
        const int counter = onDisk.GetInt("counter", -1);
        const std::string text = onDisk.GetString("text", "");
        ASSERT_GE(counter, 1) << "the first write had returned before the kill";
        // Within one state the text lags the counter by at most one write.
        const std::string tail = text.substr(2000);
        // With counter 7 the text may end in 7, or in 6 if the kill came between the two writes.
        // Any other pair would mean that parts of different states were mixed.
        EXPECT_TRUE(tail == std::to_string(counter) || tail == std::to_string(counter - 1))
            << "delay " << delay << ": counter " << counter << " text tail " << tail;
        Debug::Capture cap(true);
        FilePreferenceStore reopened(dir.path());
        // No error line means that the killed child's lock did not outlive it and the file was
        // accepted as it was.
        EXPECT_TRUE(cap.errors().empty());
        EXPECT_EQ(reopened.GetInt("counter", -1), counter);
    }
}

TEST(PreferenceStore, CurrentDefaultsToMemoryAndCanBeReplaced) {
    auto mine = std::make_shared<MemoryPreferenceStore>();
    // SetCurrent hands back the store it replaces. The test keeps it and puts it back at the end,
    // so that tests running later in this process find the store they had before.
    auto previous = PreferenceStore::SetCurrent(mine);
    ASSERT_NE(previous, nullptr);
    PreferenceStore::Current().SetInt("k", 5);
    EXPECT_EQ(mine->GetInt("k", 0), 5);
    auto back = PreferenceStore::SetCurrent(nullptr);
    // Replacing the store does not destroy it: the same object comes back and the test still
    // shares it.
    EXPECT_EQ(back, mine);
    EXPECT_FALSE(PreferenceStore::Current().HasKey("k")) << "null installs a fresh store";
    PreferenceStore::SetCurrent(previous);
}

using Brimly::Support::EnvGuard;

TEST(DataFolder, ResolutionOrder) {
    // In these fields nullptr stands for a value that is not set, which differs from an empty
    // string; the rows cover both.
    struct Case {
        const char* cli;
        const char* brimly;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first usable source wins: the command line, BRIMLY_DATA_DIR, XDG_DATA_HOME, then HOME.
    // The first two are taken as they are, while "brimly" is added below the XDG folder and
    // ".local/share/brimly" below HOME. An empty value counts as not set, and a relative XDG path
    // is passed over.
    const Case cases[] = {
        {"/cli", "/env", "/xdg", "/home/u", "/cli"},
        {nullptr, "/env", "/xdg", "/home/u", "/env"},
        {nullptr, "", "/xdg", "/home/u", "/xdg/brimly"},
        {nullptr, nullptr, "/xdg", "/home/u", "/xdg/brimly"},
        {nullptr, nullptr, "relative", "/home/u", "/home/u/.local/share/brimly"},
        {nullptr, nullptr, "", "/home/u", "/home/u/.local/share/brimly"},
        {nullptr, nullptr, nullptr, "/home/u", "/home/u/.local/share/brimly"},
    };
    EnvGuard brimly("BRIMLY_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    for (const auto& c : cases) {
        brimly.Set(c.brimly);
        xdg.Set(c.xdg);
        home.Set(c.home);
        const auto cli = c.cli ? std::optional<fs::path>(c.cli) : std::nullopt;
        EXPECT_EQ(DataFolder(cli), fs::path(c.expected)) << c.expected;
    }
}

}  // namespace
