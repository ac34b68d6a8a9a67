// `brimly sim` on a data folder left in a bad state: broken saved data starts a fresh record
// and keeps the old one aside, a folder another program holds is read but never written, and
// temporary files of a killed writer are cleared.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Programs.h"
#include "SimTables.h"
#include "app/sim/CommandParser.h"
#include "app/sim/Simulator.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/storage/FilePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Brimly::Programs::Outcome;
using Brimly::Sim::CommandParser;
using Brimly::Sim::SimOptions;
using Brimly::Sim::Simulator;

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

class SimDataFolder : public Brimly::Programs::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        data_ = dir_ / "data";
        fs::create_directories(data_);
        table_ = Write("table.json", Brimly::SimTables::FreeLevel({{1, 1, 1}, {1}, {}}));
    }
    fs::path Prefs() const { return data_ / FilePreferenceStore::kFileName; }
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
    const Outcome run = Sim("state\nlevel 1\nstate\n");
    ASSERT_EQ(run.code, 0) << (run.err.empty() ? "" : run.err[0]);
    ASSERT_EQ(run.out.size(), 3u);
    EXPECT_EQ(Parsed(run.out[0]).GetInt("level", -1), 0);
    EXPECT_EQ(run.out[1], R"({"ok":true})");
    EXPECT_EQ(Parsed(run.out[2]).GetInt("level", -1), 1);
    ASSERT_EQ(run.err.size(), 1u) << run.err.back();
    EXPECT_EQ(run.err[0].rfind("error: ", 0), 0u) << run.err[0];

    const Json saved = Parsed(Brimly::Programs::Slurp(Prefs()));
    EXPECT_EQ(saved.GetString("UserDataKey", ""), R"({"CurrentLevel":1,"TutorialsIndex":0})");
    if (c.keptRecord.empty()) {
        const auto aside = Entries(data_, "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Brimly::Programs::Slurp(aside[0]), c.prefs);
    } else {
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

TEST_F(SimDataFolder, RecordNestedVeryDeepIsKeptAside) {
    Json prefs = Json::Object();
    prefs.Set("UserDataKey", Nested(100000));
    Write("data/prefs.json", prefs.Dump());
    const Outcome run = Sim("level 1\n");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.out, std::vector<std::string>{R"({"ok":true})"});
    EXPECT_EQ(Parsed(Brimly::Programs::Slurp(Prefs())).GetString("UserDataKey.corrupt", ""),
              Nested(100000));
}

// notifications.json as the player's machine may hold it: one good reminder beside a bad one,
// or no file at all in its place. Every program starts; the fault costs one line.
struct BadReminders {
    const char* name;
    std::string file;  // the whole file; empty: `make` puts something else there
    const char* make;  // "fifo", "zero" or ""
    bool keepsGood;    // the good reminder still counts
};

class BadReminderFile : public SimDataFolder, public testing::WithParamInterface<BadReminders> {};

TEST_P(BadReminderFile, CostsOneLineNeverTheStart) {
    const BadReminders& c = GetParam();
    const fs::path file = data_ / "notifications.json";
    if (std::string(c.make) == "fifo") {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    if (std::string(c.make) == "zero") fs::create_symlink("/dev/zero", file);
    if (!c.file.empty()) Write("data/notifications.json", c.file);

    // The listing first: the sim's start schedules the day's reminders on top.
    const Outcome list = Run("brimly", "notifications --data-dir " + data_.string());
    ASSERT_EQ(list.err.size(), 1u);
    EXPECT_EQ(list.err[0].rfind("error: notifications: " + file.string(), 0), 0u) << list.err[0];
    if (c.keepsGood) {
        EXPECT_EQ(list.code, 0);
        ASSERT_EQ(list.out.size(), 2u);
        EXPECT_NE(list.out[1].find("\"good\""), std::string::npos) << list.out[1];
    } else {
        EXPECT_EQ(list.code, 1) << "a file it cannot read is one line and exit 1";
    }

    const Outcome sim = Sim("notifications\n");
    ASSERT_EQ(sim.code, 0) << (sim.err.empty() ? "" : sim.err[0]);
    ASSERT_EQ(sim.err.size(), 1u);
    EXPECT_EQ(sim.err[0].rfind("error: notifications: " + file.string(), 0), 0u) << sim.err[0];
    ASSERT_EQ(sim.out.size(), 1u);
    std::vector<std::string> titles;
    for (const Json& n : Parsed(sim.out[0]).Get("notifications").Elements())
        titles.push_back(n.GetString("title", ""));
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "good"), c.keepsGood ? 1 : 0) << sim.out[0];
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "bad"), 0) << sim.out[0];
}

// A good reminder, and a second one with `badFire` as its fire time when given; `pattern` is the
// channel's vibration pattern.
std::string Reminders(const std::string& badFire, const std::string& pattern) {
    std::string bad;
    if (!badFire.empty())
        bad =
            R"(,{"id":2,"channel":"channel_id_10","title":"bad","text":"t","smallIcon":"app_icon","fireTimeUnix":)" +
            badFire + R"(,"repeatInterval":1})";
    return R"({"channels":[{"id":"channel_id_10","name":"Brimly","description":"d","importance":4,"vibrationPattern":[)" +
           pattern +
           R"(]}],"notifications":[)"
           R"({"id":1,"channel":"channel_id_10","title":"good","text":"t","smallIcon":"app_icon","fireTimeUnix":4102444800,"repeatInterval":86400})" +
           bad + "]}";
}
INSTANTIATE_TEST_SUITE_P(
    SimDataFolder, BadReminderFile,
    testing::Values(
        BadReminders{"FireTimeBeyond64Bits", Reminders("18446744073709551615", "0"), "", true},
        BadReminders{"FireTimeAtThe64BitFloor", Reminders("-9223372036854775808", "0"), "", true},
        BadReminders{"VibrationStepBeyond64Bits", Reminders("", "18446744073709551615"), "", true},
        BadReminders{"Pipe", "", "fifo", false}, BadReminders{"LinkToDevZero", "", "zero", false}),
    [](const auto& p) { return std::string(p.param.name); });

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
    const std::string reminders = Reminders("", "0");
    Write("data/notifications.json", reminders);
    {
        Holder other(data_);
        Write("data/prefs.json.tmp-Ab12Cd", "being written by the holder");
        const Outcome run = Sim("state\nlevel 2\nstate\n");
        ASSERT_EQ(run.code, 0);
        ASSERT_EQ(run.out.size(), 3u);
        // It reads the saved level and plays on, in memory only.
        EXPECT_EQ(Parsed(run.out[0]).GetInt("level", -1), 1);
        EXPECT_EQ(Parsed(run.out[2]).GetInt("level", -1), 2);
        ASSERT_EQ(run.err.size(), 1u);
        EXPECT_EQ(run.err[0], "error: preferences: " + data_.string() +
                                  " is in use by another program; this run saves nothing");
        EXPECT_EQ(Brimly::Programs::Slurp(Prefs()), before);
        // None of the folder's files is touched: the run's new day schedules reminders and logs
        // events, in memory only.
        EXPECT_EQ(Brimly::Programs::Slurp(data_ / "notifications.json"), reminders);
        EXPECT_FALSE(fs::exists(data_ / "analytics.jsonl"));
        // The temporary file might be the holder's own: left alone.
        EXPECT_TRUE(fs::exists(data_ / "prefs.json.tmp-Ab12Cd"));
    }
    const Outcome alone = Sim("level 2\n");
    ASSERT_EQ(alone.code, 0);
    EXPECT_TRUE(alone.err.empty()) << alone.err[0];
    // Past the second level a pending tutorial counts as done: its two steps.
    EXPECT_EQ(Parsed(Brimly::Programs::Slurp(Prefs())).GetString("UserDataKey", ""),
              R"({"CurrentLevel":2,"TutorialsIndex":2})");
}

// The data folder removed while the game runs, and perhaps opened by a second program before
// the first writes again: the first says so in one line and saves into the new folder only when
// it could take it; one of the two writes, never both.
class FolderRemovedWhileRunning : public SimDataFolder, public testing::WithParamInterface<bool> {};

TEST_P(FolderRemovedWhileRunning, OneLineAndNeverTwoWriters) {
    const bool secondFirst = GetParam();
    SimOptions options;
    options.seed = 1;
    options.levelTable = Brimly::Programs::Slurp(table_);
    options.dataDir = data_;
    std::string error;
    auto sim = Simulator::Create(options, error);
    ASSERT_TRUE(sim) << error;
    const auto run = [&](const char* line) {
        return sim->Execute(CommandParser::Parse(line).command).Dump();
    };
    ASSERT_EQ(run("level 1"), R"({"ok":true})");
    fs::remove_all(data_);

    Debug::Capture log(true);
    std::unique_ptr<FilePreferenceStore> second;
    if (secondFirst) {
        second = std::make_unique<FilePreferenceStore>(data_);
        second->SetInt("SOUND", 0);
        ASSERT_TRUE(log.errors().empty()) << log.errors()[0];
    }
    ASSERT_EQ(run("level 2"), R"({"ok":true})");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].rfind(
                  "preferences: " + data_.string() + " was removed while this program ran; ", 0),
              0u)
        << log.errors()[0];
    if (!secondFirst) second = std::make_unique<FilePreferenceStore>(data_);
    EXPECT_EQ(second->Persistent(), secondFirst) << "the program that came second never owns it";
    ASSERT_EQ(run("level 1"), R"({"ok":true})");
    const Json saved = Parsed(Brimly::Programs::Slurp(Prefs()));
    if (secondFirst) {
        EXPECT_EQ(saved.Dump(), R"({"SOUND":0})") << "only the new owner's file";
        EXPECT_FALSE(fs::exists(data_ / "analytics.jsonl"));
        EXPECT_FALSE(fs::exists(data_ / "notifications.json"));
    } else {
        EXPECT_EQ(Parsed(saved.GetString("UserDataKey", "")).GetInt("CurrentLevel", -1), 1);
        second->SetInt("SOUND", 0);
        EXPECT_FALSE(Parsed(Brimly::Programs::Slurp(Prefs())).Contains("SOUND"))
            << "the second saves nothing";
    }
    EXPECT_EQ(log.errors().size(), secondFirst ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(SimDataFolder, FolderRemovedWhileRunning, testing::Values(false, true),
                         [](const auto& p) {
                             return p.param ? "AnotherProgramTookTheNewFolder"
                                            : "TheOwnerTakesTheNewFolder";
                         });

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
