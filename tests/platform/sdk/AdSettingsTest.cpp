// Tests of ads.json: a missing file is the defaults without a word, a bad one the defaults with
// one line naming the file, and a bad member one line naming it while the rest still count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/base/Debug.h"
#include "platform/sdk/AdSettings.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class AdSettingsFile : public ::testing::Test {
  protected:
    // Gives back the path of the written file, so a test can pass the result straight to Load.
    fs::path Write(const std::string& text) {
        return scratch_.WriteFile(AdSettings::kFileName, text);
    }

    // Has to be declared before dir_, which is initialised from it.
    Brimly::Support::ScratchFolder scratch_{"brimly-ads"};
    const fs::path dir_ = scratch_.path();
};

// Compares with a default-constructed AdSettings instead of fixed numbers, so a changed default
// needs no change here. The key is the exception: it is checked against BuildAppKey.
void ExpectDefaults(const AdSettings& s) {
    const AdSettings d;
    EXPECT_EQ(s.appKey, AdSettings::BuildAppKey());
    EXPECT_EQ(s.video.available, d.video.available);
    EXPECT_EQ(s.video.loadSeconds, d.video.loadSeconds);
    EXPECT_EQ(s.video.failRate, d.video.failRate);
    EXPECT_EQ(s.interstitial.available, d.interstitial.available);
    EXPECT_EQ(s.interstitial.loadSeconds, d.interstitial.loadSeconds);
    EXPECT_EQ(s.interstitial.failRate, d.interstitial.failRate);
}

}  // namespace

TEST(AdSettings, TheBuildKeyIsEightLowercaseHexDigits) {
    EXPECT_TRUE(AdSettings::ValidAppKey(AdSettings::BuildAppKey()));
    EXPECT_TRUE(AdSettings::ValidAppKey("0a1b2c3d"));
    // The first three have the wrong length (0, 7 and 9). The others have eight characters, one or
    // more of them not allowed: capitals, a letter past f, a space.
    for (const char* bad : {"", "0a1b2c3", "0a1b2c3d4", "0A1B2C3D", "0a1b2c3g", "0a1b 2c3"})
        EXPECT_FALSE(AdSettings::ValidAppKey(bad)) << bad;
}

TEST_F(AdSettingsFile, MissingFileGivesTheDefaultsSilently) {
    Debug::Capture log(true);
    ExpectDefaults(AdSettings::Load(dir_ / AdSettings::kFileName));
    // Looks at all captured entries, not just the errors, so a mere warning about the missing file
    // would fail too.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AdSettingsFile, UnusableFileGivesTheDefaultsWithOneLine) {
    struct Case {
        const char* name;
        const char* text;  // null: a folder in the file's place
        const char* says;
    };
    // An empty text and a null one are different cases: the first writes a file of no length, the
    // second puts a folder at the path.
    const Case cases[] = {
        {"broken", "{\"video\": {\"available\": fal", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"array", "[1, 2]", "not a JSON object"},
        {"folder", nullptr, "is a directory, not a regular file; using the default ad settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case may have left a file or a folder here. remove_all handles both, and a path
        // that does not exist is no error for it.
        fs::remove_all(dir_ / AdSettings::kFileName);
        const fs::path file = dir_ / AdSettings::kFileName;
        if (c.text)
            Write(c.text);
        else
            fs::create_directories(file);
        // Made anew for each case and only after the file is in place, so the count below covers
        // this one Load.
        Debug::Capture log(true);
        ExpectDefaults(AdSettings::Load(file));
        const auto errors = log.errors();
        // An ASSERT, because the lines below index the first entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

TEST_F(AdSettingsFile, ValuesAreRead) {
    Debug::Capture log(true);
    // The values include the ends of the ranges: 0 seconds and a fail rate of 1 are valid and must
    // not be taken for missing or bad.
    const AdSettings s = AdSettings::Load(Write(R"({
        "appKey": "00ff00aa",
        "video": {"available": false, "loadSeconds": 0, "failRate": 0.5},
        "interstitial": {"available": true, "loadSeconds": 2.5, "failRate": 1},
        "comment": "unknown members are left alone"
    })"));
    // Also shows that the unknown member is passed over without a log line.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(s.appKey, "00ff00aa");
    EXPECT_FALSE(s.video.available);
    EXPECT_EQ(s.video.loadSeconds, 0.0);
    EXPECT_EQ(s.video.failRate, 0.5);
    EXPECT_TRUE(s.interstitial.available);
    EXPECT_EQ(s.interstitial.loadSeconds, 2.5);
    EXPECT_EQ(s.interstitial.failRate, 1.0);
}

TEST_F(AdSettingsFile, ABadMemberKeepsItsDefaultAndTheOthersCount) {
    struct Case {
        const char* badMember;  // JSON text of the bad member
        const char* named;      // what the line names
    };
    // Covers both ways to be bad: the wrong JSON type, such as a number for the key or a string
    // for a rate, and the right type with a value out of range, such as -1 seconds or a rate of
    // 1.5. A nested member is named by its dotted path.
    const Case cases[] = {
        {R"("appKey": "00FF00AA")", "appKey"},
        {R"("appKey": 12345678)", "appKey"},
        {R"("video": 3)", "video"},
        {R"("video": {"available": "yes"})", "video.available"},
        {R"("video": {"loadSeconds": -1})", "video.loadSeconds"},
        {R"("interstitial": {"failRate": 1.5})", "interstitial.failRate"},
        {R"("interstitial": {"failRate": "often"})", "interstitial.failRate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badMember);
        Debug::Capture log(true);
        const AdSettings bad = AdSettings::Load(Write(std::string("{") + c.badMember + "}"));
        // The bad member is the only one in the file, so everything has to come out as the
        // default, including the other fields of the same section.
        ExpectDefaults(bad);
        auto errors = log.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("using"), std::string::npos) << errors[0];

        // A good member beside the bad one still counts.
        const bool keyIsBad = std::string(c.named) == "appKey";
        // The good member is picked from a different top-level name than the bad one; otherwise
        // the text would hold the same name twice.
        const std::string good =
            keyIsBad ? R"("video": {"available": false})" : R"("appKey": "0a1b2c3d")";
        // The good member comes first, so this also checks that meeting the bad one does not throw
        // away what was already read. Parse takes the text directly, with a name for its source in
        // place of a path.
        const AdSettings mixed = AdSettings::Parse("{" + good + ", " + c.badMember + "}", "text");
        if (keyIsBad)
            EXPECT_FALSE(mixed.video.available);
        else
            EXPECT_EQ(mixed.appKey, "0a1b2c3d");
    }
}
