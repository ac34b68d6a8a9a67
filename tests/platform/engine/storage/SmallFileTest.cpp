// Tests of the data folder's reader: a regular file under the cap is read whole; a pipe, a
// device, a folder or a file over the cap is refused at once with a reason, never read without
// end and never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "platform/engine/storage/SmallFile.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class SmallFileRead : public ::testing::Test {
  protected:
    Brimly::Support::ScratchFolder scratch_{"brimly-small"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(SmallFileRead, EachKindOfEntryGetsItsAnswer) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        SmallFile::Result result;
        const char* says;  // part of the reason, for a refusal
    };
    const Case cases[] = {
        {"regular", [](const fs::path& p) { std::ofstream(p) << "{\"a\":1}"; },
         SmallFile::Result::Read, ""},
        {"nothing", [](const fs::path&) {}, SmallFile::Result::Missing, ""},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); },
         SmallFile::Result::Missing, ""},
        {"link to a file",
         [](const fs::path& p) {
             std::ofstream(p.string() + ".real") << "{\"a\":1}";
             fs::create_symlink(p.string() + ".real", p);
         },
         SmallFile::Result::Read, ""},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, SmallFile::Result::Refused,
         "is a directory, not a regular file"},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         SmallFile::Result::Refused, "is a character device, not a regular file"},
        // No writer ever opens it: a reader that waited would hang the test.
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         SmallFile::Result::Refused, "is a pipe, not a regular file"},
        {"over the cap",
         [](const fs::path& p) { std::ofstream(p) << std::string(SmallFile::kMaxBytes + 1, ' '); },
         SmallFile::Result::Refused, "is larger than 1 MB"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir_ / ("case-" + std::to_string(++n) + ".json");
        c.make(p);
        std::string text = "left over";
        std::string error;
        EXPECT_EQ(SmallFile::Read(p, text, error), c.result);
        EXPECT_EQ(text, c.result == SmallFile::Result::Read ? "{\"a\":1}" : "");
        EXPECT_EQ(error, c.says);
    }
}

TEST_F(SmallFileRead, APathThroughAFileIsMissing) {
    std::ofstream(dir_ / "file") << "x";
    std::string text;
    std::string error;
    EXPECT_EQ(SmallFile::Read(dir_ / "file" / "prefs.json", text, error),
              SmallFile::Result::Missing);
    EXPECT_EQ(error, "");
}

TEST_F(SmallFileRead, TheCapIsInclusive) {
    std::ofstream(dir_ / "f") << "12345";
    std::string text;
    std::string error;
    EXPECT_EQ(SmallFile::Read(dir_ / "f", text, error, 5), SmallFile::Result::Read);
    EXPECT_EQ(SmallFile::Read(dir_ / "f", text, error, 4), SmallFile::Result::Refused);
    EXPECT_EQ(error, "is larger than 4 bytes");
}

}  // namespace
