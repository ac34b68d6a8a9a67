// Tests of the atomic replacement: the new content or the old, never a leftover temporary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/storage/AtomicFile.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Replaces files in a scratch folder and checks the content, the error text and the number of
// entries left. Entries counts what lies directly in the folder, so a forgotten temporary file
// would raise the number. The path is read from the scratch folder, which therefore has to be
// declared before it.
class AtomicReplace : public ::testing::Test {
  protected:
    static std::string Read(const fs::path& p) { return Brimly::Support::ScratchFolder::Read(p); }
    int Entries() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
    Brimly::Support::ScratchFolder scratch_{"brimly-atomic"};
    const fs::path dir = scratch_.path();
};

TEST_F(AtomicReplace, WritesThenReplacesLeavingOnlyTheFile) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Replace(dir / "a.json", "one\n", error)) << error;
    ASSERT_TRUE(AtomicFile::Replace(dir / "a.json", "two\n", error)) << error;
    EXPECT_EQ(Read(dir / "a.json"), "two\n");
    EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicReplace, FailureSaysWhichStepAndLeavesTheOldFile) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Replace(dir / "a.json", "old\n", error));
    fs::create_directories(dir / "b.json" / "inside");  // a folder cannot be replaced by a file
    EXPECT_FALSE(AtomicFile::Replace(dir / "b.json", "new\n", error));
    // The message starts with the step that failed; a missing parent folder already fails at the
    // earlier step of creating the temporary file.
    EXPECT_EQ(error.rfind("replace file: ", 0), 0u) << error;
    EXPECT_FALSE(AtomicFile::Replace(dir / "missing" / "c.json", "new\n", error));
    EXPECT_EQ(error, "create temporary file: No such file or directory");
    EXPECT_EQ(Read(dir / "a.json"), "old\n");
    // The two entries are a.json and the folder b.json; "missing" was not created.
    EXPECT_EQ(Entries(), 2) << "no temporary file is left behind";
}

}  // namespace
