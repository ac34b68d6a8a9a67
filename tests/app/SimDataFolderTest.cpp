// `brimly sim` on a data folder left in a bad state: broken saved data starts a fresh record
// and keeps the old one aside, a folder another program holds is read but never written, and
// temporary files of a killed writer are cleared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Programs.h"
#include "SimTables.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/storage/FilePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Programs::Outcome;

// A failed parse is recorded as a non-fatal failure and the caller still gets a value, so a test
// goes on to its own comparisons and reports those too.
Json Parsed(const std::string& text) {
    Json value;
    std::string error;
    EXPECT_TRUE(Json::Parse(text, value, error)) << error;
    return value;
}

// A name matches when the prefix sits at its very start. The order of the results is unspecified,
// so callers may count them or use a sole match, but not rely on which comes first.
std::vector<fs::path> Entries(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

class SimDataFolder : public Programs::ProgramTest {
  protected:
    // The base SetUp has to run first, since dir_ is used right after it. The level table lies
    // beside the data folder, not in it, so tests that list the folder see only their own files
    // and what the program wrote.
    void SetUp() override {
        ProgramTest::SetUp();
        data_ = dir_ / "data";
        fs::create_directories(data_);
        table_ = Write("table.json", SimTables::FreeLevel({{1, 1, 1}, {1}, {}}));
    }
    fs::path Prefs() const { return data_ / FilePreferenceStore::kFileName; }
    // Each call is a complete run of the program, so two calls in one test act as a restart on the
    // same folder. The script's lines are commands, and each is answered by one line of output.
    Outcome Sim(const std::string& script) {
        return Run("brimly",
                   "sim --seed 1 --levels " + table_.string() + " --data-dir " + data_.string(),
                   script);
    }

    fs::path data_;
    fs::path table_;
};

// One damaged prefs.json and where its old content must turn up after the run.
struct BrokenData {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    std::string prefs;  // the whole prefs.json
    // The record kept under "UserDataKey.corrupt" afterwards; empty when the whole file is set
    // aside instead.
    std::string keptRecord;
};

class BrokenSavedData : public SimDataFolder, public testing::WithParamInterface<BrokenData> {};

TEST_P(BrokenSavedData, StartsFreshKeepsTheOldAsideAndSavesAgain) {
    const BrokenData& c = GetParam();
    Write("data/prefs.json", c.prefs);
    // The first state shows what was loaded, the level change makes the program save, and the
    // second state shows the new level.
    const Outcome run = Sim("state\nlevel 1\nstate\n");
    ASSERT_EQ(run.code, 0) << (run.err.empty() ? "" : run.err[0]);
    ASSERT_EQ(run.out.size(), 3u);
    // The default of -1 tells a missing key from a real level 0. The case saved with level 1 must
    // also report 0 here: a bad tutorial step discards the whole record, not just that field.
    EXPECT_EQ(Parsed(run.out[0]).GetInt("level", -1), 0);
    EXPECT_EQ(run.out[1], R"({"ok":true})");
    EXPECT_EQ(Parsed(run.out[2]).GetInt("level", -1), 1);
    ASSERT_EQ(run.err.size(), 1u) << run.err.back();
    EXPECT_EQ(run.err[0].rfind("error: ", 0), 0u) << run.err[0];

    const Json saved = Parsed(Programs::Slurp(Prefs()));
    // The record is JSON text stored inside a string value, so it is compared as exact text, key
    // order included.
    EXPECT_EQ(saved.GetString("UserDataKey", ""), R"({"CurrentLevel":1,"TutorialsIndex":0})");
    if (c.keptRecord.empty()) {
        const auto aside = Entries(data_, "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Programs::Slurp(aside[0]), c.prefs);
    } else {
        // The old record is kept as text whatever its type was: an object comes back as its
        // compact dump, and the number 12 as "12".
        EXPECT_EQ(saved.GetString("UserDataKey.corrupt", ""), c.keptRecord);
    }
}

// Nested(2) gives "[[]]": valid JSON whose only difficulty is its depth.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// In all but the last case the file itself parses and only the record is bad, so the record alone
// is set aside. The last one is too deep as a file, so its keptRecord is empty and the test looks
// for a copy of the whole file.
INSTANTIATE_TEST_SUITE_P(
    SimDataFolder, BrokenSavedData,
    testing::Values(BrokenData{"NegativeTutorialStepOnTheFirstLevel",
                               R"({"UserDataKey":"{\"CurrentLevel\":0,\"TutorialsIndex\":-1}"})",
                               R"({"CurrentLevel":0,"TutorialsIndex":-1})"},
                    BrokenData{"NegativeTutorialStepOnTheSecondLevel",
                               R"({"UserDataKey":"{\"CurrentLevel\":1,\"TutorialsIndex\":-7}"})",
                               R"({"CurrentLevel":1,"TutorialsIndex":-7})"},
                    BrokenData{"NegativeLevel", R"({"UserDataKey":"{\"CurrentLevel\":-2}"})",
                               R"({"CurrentLevel":-2})"},
                    BrokenData{"LevelBeyondTheTable",
                               R"({"UserDataKey":"{\"CurrentLevel\":3,\"TutorialsIndex\":2}"})",
                               R"({"CurrentLevel":3,"TutorialsIndex":2})"},
                    BrokenData{"RecordStoredAsAnObject",
                               R"({"UserDataKey":{"CurrentLevel":2,"TutorialsIndex":1}})",
                               R"({"CurrentLevel":2,"TutorialsIndex":1})"},
                    BrokenData{"RecordStoredAsANumber", R"({"UserDataKey":12})", "12"},
                    BrokenData{"FileNestedVeryDeep", R"({"SOUND":1,"x":)" + Nested(100000) + "}",
                               ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The brackets are inside a string here, so the file parses at depth one and the nesting is met
// only when the record's own text is read.
TEST_F(SimDataFolder, RecordNestedVeryDeepIsKeptAside) {
    Json prefs = Json::Object();
    prefs.Set("UserDataKey", Nested(100000));
    Write("data/prefs.json", prefs.Dump());
    const Outcome run = Sim("level 1\n");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.out, std::vector<std::string>{R"({"ok":true})"});
    EXPECT_EQ(Parsed(Programs::Slurp(Prefs())).GetString("UserDataKey.corrupt", ""),
              Nested(100000));
}

// A store held open by a child process: the folder is that process's while it lives.
class Holder {
  public:
    // The constructor returns only once the child has the store open. The ready pipe carries that
    // signal to the parent; the release pipe tells the child when to let go. Checks are EXPECT
    // because ASSERT cannot be used in a constructor.
    explicit Holder(const fs::path& folder) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release_), 0);
        pid_ = ::fork();
        // The child must drop its copy of the release pipe's write end, or its read below would
        // never see end of file and the destructor would wait forever.
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            {
                // The inner scope destroys the store before _exit, which runs no destructors of
                // its own.
                FilePreferenceStore store(folder);
                const char c = 'r';
                (void)!::write(ready[1], &c, 1);
                // Nothing is ever written to this pipe: the read blocks until the parent closes
                // its end, or dies, and then returns 0.
                char wait = 0;
                (void)!::read(release_[0], &wait, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char c = 0;
        // Should the child die before signalling, the read returns 0 and the check fails instead
        // of hanging, because the parent has already closed its own write end.
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
    }
    // Closing the pipe releases the child, and waiting for its exit guarantees that the folder is
    // free once the Holder is gone. The run that follows in the test depends on that.
    ~Holder() {
        ::close(release_[1]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

  private:
    pid_t pid_ = -1;
    // After construction only the write end, release_[1], is still open in the parent.
    int release_[2] = {-1, -1};
};

TEST_F(SimDataFolder, SecondProgramSaysSoAndSavesNothing) {
    const std::string before = R"({"UserDataKey":"{\"CurrentLevel\":1,\"TutorialsIndex\":0}"})";
    Write("data/prefs.json", before);
    {
        Holder other(data_);
        // Written after the holder has opened the folder, so the holder's own opening cannot have
        // cleared it.
        Write("data/prefs.json.tmp-Ab12Cd", "being written by the holder");
        const Outcome run = Sim("state\nlevel 2\nstate\n");
        ASSERT_EQ(run.code, 0);
        ASSERT_EQ(run.out.size(), 3u);
        // It reads the saved level and plays on, in memory only.
        EXPECT_EQ(Parsed(run.out[0]).GetInt("level", -1), 1);
        // The level change works within the run, though the file compared below must stay byte for
        // byte the same.
        EXPECT_EQ(Parsed(run.out[2]).GetInt("level", -1), 2);
        ASSERT_EQ(run.err.size(), 1u);
        EXPECT_EQ(run.err[0], "error: preferences: " + data_.string() +
                                  " is in use by another program; this run saves nothing");
        EXPECT_EQ(Programs::Slurp(Prefs()), before);
        // The temporary file might be the holder's own: left alone.
        EXPECT_TRUE(fs::exists(data_ / "prefs.json.tmp-Ab12Cd"));
    }
    // The holder has exited by now, so the same folder opens without a complaint and the level is
    // saved.
    const Outcome alone = Sim("level 2\n");
    ASSERT_EQ(alone.code, 0);
    EXPECT_TRUE(alone.err.empty()) << alone.err[0];
    // Past the second level a pending tutorial counts as done: its two steps.
    EXPECT_EQ(Parsed(Programs::Slurp(Prefs())).GetString("UserDataKey", ""),
              R"({"CurrentLevel":2,"TutorialsIndex":2})");
}

TEST_F(SimDataFolder, TemporaryFilesOfAKilledWriterAreRemovedAtOpening) {
    for (const char* name : {"prefs.json.tmp-Ab12Cd", "prefs.json.tmp-000000"})
        Write(std::string("data/") + name, "{");
    // Only the writer's own names go: anything else in the folder is the player's.
    for (const char* name : {"prefs.json.tmp-longer-name", "notes.tmp-Ab12Cd", "prefs.json.bak"})
        Write(std::string("data/") + name, "keep");
    // Asking for the state changes nothing worth saving, which is why no prefs.json appears in the
    // list below.
    const Outcome run = Sim("state\n");
    ASSERT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.empty()) << run.err[0];
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data_)) left.push_back(e.path().filename());
    // Directory order is unspecified, so the names are sorted to match the alphabetical list.
    std::sort(left.begin(), left.end());
    // What stays is the player's, and the run's analytics log.
    EXPECT_EQ(left, (std::vector<std::string>{"analytics.jsonl", "notes.tmp-Ab12Cd",
                                              "prefs.json.bak", "prefs.json.tmp-longer-name"}));
}

}  // namespace
